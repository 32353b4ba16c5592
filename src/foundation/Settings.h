/*
 * One Settings object is shared through getInstance, which makes it on the first call. instance()
 * only looks and gives null before that, and setInstance swaps the object in or clears it. The
 * typeface is a static optional kept apart from any instance, so it outlives setInstance. The
 * other accessors are plain field reads and writes, while the colour getters are computed from
 * themeIndex in Settings.cpp.
 */
#pragma once
// The older display-settings record. Only the theme loader writes to it (text
// font, list-menu font, text colour); its colour getters answer by theme
// index and nothing in the portal reads them.

#include <QFont>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class Settings {
public:
    static Settings& getInstance();
    static Settings* instance() { return s_instance.get(); }
    // Replacing the instance destroys the old one, so any reference taken from an earlier
    // getInstance() no longer points to a live object.
    static void setInstance(std::unique_ptr<Settings> settings) { s_instance = std::move(settings); }

    static std::optional<QFont> textTypeface() { return s_textTypeface; }
    static void setTextTypeface(const std::optional<QFont>& font) { s_textTypeface = font; }
    // The int argument is ignored: every index gives the same shared typeface.
    static std::optional<QFont> getTextTypeface(int) { return s_textTypeface; }

    // Does nothing; no field is written out here.
    void saveSettings() {}
    int getFontType() const { return 0; }
    int getFontSize() const { return 0; }
    int getTextFontColor() const { return textFontColor; }
    QString getThemePostfix() const;
    QString getThemeWallpaperPostfix() const;

    int getCalendarInfoFontColor() const;
    int getEventFontColor() const;
    int getDeskFontColor() const;
    int getCharselectorBackColor() const;
    int getCharselectorBorderColor() const;
    int getCharselectorFocusedBackColor() const;
    int getPriceFontColor() const;
    int getFieldLabelColor() const;
    int getCalendarDayFontColor() const;
    int getFirstPageFontColor() const;
    int getThemeBackColor() const;
    int getFocusedFormBackColor() const;
    int getClockHandColor() const;
    int getMenuBodyColor() const;
    int getMenuBorderColor() const;
    int getNarratorFontColor() const;
    int getAlarmBackColor() const;
    int getAlarmBorderColor() const;

    int getKeyboardLayout() const { return keyboardLayout; }
    void setKeyboardLayout(int v) { keyboardLayout = v; }
    int8_t getThemeIndex() const { return themeIndex; }
    void setThemeIndex(int8_t v) { themeIndex = v; }
    int getDeviceSeries() const { return deviceSeries; }
    void setDeviceSeries(int v) { deviceSeries = v; }
    bool getActivate() const { return activate; }
    void setActivate(bool v) { activate = v; }
    void setTextFontColor(int v) { textFontColor = v; }
    QString get_ListMenuFont() const { return m_ListMenuFont; }
    void set_ListMenuFont(const QString& v) { m_ListMenuFont = v; }
    QString get_TextFont() const { return m_TextFont; }
    void set_TextFont(const QString& v) { m_TextFont = v; }

private:
    // Starts at -1, as deviceSeries does, until its setter writes it.
    int keyboardLayout = -1;
    // Defaults to 16, so a fresh instance gives the theme-16 colours and the "-b" postfix.
    int8_t themeIndex = 16;
    int deviceSeries = -1;
    bool activate = false;
    int textFontColor = 0;
    QString m_ListMenuFont;
    QString m_TextFont;

    static std::unique_ptr<Settings> s_instance;
    static std::optional<QFont> s_textTypeface;
};
