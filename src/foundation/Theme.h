#pragma once
// The colours and font names of the options file's theme block, read by the
// pages, lists and content screens. Colours are 0xAARRGGBB: alpha 0xFF for
// most, 0x22 for the list background. A new theme has every colour 0 and
// every text null.

#include <QString>
#include <cstdint>

class IOReader;

class Theme {
public:
    Theme() = default;

    // Reads the theme block; also hands the text font, list font and text
    // colour to the Settings record. A short file raises DataScanException.
    static Theme load(IOReader& stream);
    // Skips the older theme block: one text, 9 colours, 2 int32, 1 colour,
    // 16 texts, 2 colours, 4 int32.
    static void leaveOldTheme(IOReader& stream);
    // Reads one text and returns it.
    static QString readPath(IOReader& stream);

    QString name() const { return m_name; }
    void setName(const QString& v) { m_name = v; }
    int _StaticMenuState() const { return m_StaticMenuState; }
    void set_StaticMenuState(int v) { m_StaticMenuState = v; }
    uint32_t _TextColor() const { return m_TextColor; }
    void set_TextColor(uint32_t v) { m_TextColor = v; }
    uint32_t _MenuBackColorHi() const { return m_MenuBackColorHi; }
    void set_MenuBackColorHi(uint32_t v) { m_MenuBackColorHi = v; }
    uint32_t _MenuBackColorLow() const { return m_MenuBackColorLow; }
    void set_MenuBackColorLow(uint32_t v) { m_MenuBackColorLow = v; }
    uint32_t _MenuTextColor() const { return m_MenuTextColor; }
    void set_MenuTextColor(uint32_t v) { m_MenuTextColor = v; }
    uint32_t _TitleColor() const { return m_TitleColor; }
    void set_TitleColor(uint32_t v) { m_TitleColor = v; }
    uint32_t _MARQUEE_BACKCOLOR() const { return m_MARQUEE_BACKCOLOR; }
    void set_MARQUEE_BACKCOLOR(uint32_t v) { m_MARQUEE_BACKCOLOR = v; }
    uint32_t _MARQUEE_FORECOLOR() const { return m_MARQUEE_FORECOLOR; }
    void set_MARQUEE_FORECOLOR(uint32_t v) { m_MARQUEE_FORECOLOR = v; }
    QString _TextFont() const { return m_TextFont; }
    void set_TextFont(const QString& v) { m_TextFont = v; }
    QString _TitleFont() const { return m_TitleFont; }
    void set_TitleFont(const QString& v) { m_TitleFont = v; }
    QString _ListMenuFont() const { return m_ListMenuFont; }
    void set_ListMenuFont(const QString& v) { m_ListMenuFont = v; }
    QString _MainMenuFont() const { return m_MainMenuFont; }
    void set_MainMenuFont(const QString& v) { m_MainMenuFont = v; }
    uint32_t _ListBackColor() const { return m_ListBackColor; }
    void set_ListBackColor(uint32_t v) { m_ListBackColor = v; }
    uint32_t _ListTextColor() const { return m_ListTextColor; }
    void set_ListTextColor(uint32_t v) { m_ListTextColor = v; }
    uint32_t _MenuSeBackColorLow() const { return m_MenuSeBackColorLow; }
    void set_MenuSeBackColorLow(uint32_t v) { m_MenuSeBackColorLow = v; }
    uint32_t _MenuSeBackColorHi() const { return m_MenuSeBackColorHi; }
    void set_MenuSeBackColorHi(uint32_t v) { m_MenuSeBackColorHi = v; }
    uint32_t _MenuSeTextColor() const { return m_MenuSeTextColor; }
    void set_MenuSeTextColor(uint32_t v) { m_MenuSeTextColor = v; }

private:
    void readBody(IOReader& stream);

    QString m_name;
    int m_StaticMenuState = 0;
    uint32_t m_TextColor = 0;
    uint32_t m_MenuBackColorHi = 0;
    uint32_t m_MenuBackColorLow = 0;
    uint32_t m_MenuTextColor = 0;
    uint32_t m_TitleColor = 0;
    uint32_t m_MARQUEE_BACKCOLOR = 0;
    uint32_t m_MARQUEE_FORECOLOR = 0;
    QString m_TextFont;
    QString m_TitleFont;
    QString m_ListMenuFont;
    QString m_MainMenuFont;
    uint32_t m_ListBackColor = 0;
    uint32_t m_ListTextColor = 0;
    uint32_t m_MenuSeBackColorLow = 0;
    uint32_t m_MenuSeBackColorHi = 0;
    uint32_t m_MenuSeTextColor = 0;
};
