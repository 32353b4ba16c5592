#pragma once
// The home-menu settings of the options file; the menu type picks the home
// screen's layout. Colours are 0xAARRGGBB.

#include <QString>
#include <cstdint>

class IOReader;

class Menu {
public:
    static constexpr int MENU_TYPE_SIMPLE = 0;
    static constexpr int MENU_TYPE_CENTER = 1;
    static constexpr int MENU_TYPE_RIGHT = 2;
    static constexpr int MENU_TYPE_DOWN = 3;
    static constexpr int MENU_TYPE_LIBRARY = 4;
    static constexpr int MENU_TYPE_TABLE = 5;

    Menu() = default;
    static Menu init() { return Menu(); }

    // Reads the menu block. A short file, or a column count that is no int,
    // ends the block quietly: the menu as filled so far is returned.
    static Menu load(IOReader& stream);
    // Skips the older menu block: one text, 1 int32, 3 colours, 1 int32.
    static void leaveOldMenu(IOReader& stream);

    QString _MenuTitle() const { return m_MenuTitle; }
    void set_MenuTitle(const QString& v) { m_MenuTitle = v; }
    int _MenuType() const { return m_MenuType; }
    void set_MenuType(int v) { m_MenuType = v; }
    int _MenuColumnCount() const { return m_MenuColumnCount; }
    void set_MenuColumnCount(int v) { m_MenuColumnCount = v; }
    uint32_t _FirstDateColor() const { return m_FirstDateColor; }
    void set_FirstDateColor(uint32_t v) { m_FirstDateColor = v; }
    uint32_t _GhamariDateColor() const { return m_GhamariDateColor; }
    void set_GhamariDateColor(uint32_t v) { m_GhamariDateColor = v; }
    uint32_t _DateTimeColors() const { return m_DateTimeColors; }
    void set_DateTimeColors(uint32_t v) { m_DateTimeColors = v; }
    bool _ShowOghat() const { return m_ShowOghat; }
    void set_ShowOghat(bool v) { m_ShowOghat = v; }

private:
    // One menu section; the column count and prayer-time flag are present
    // only when withColumns is set.
    void readSection(IOReader& stream, bool withColumns);

    QString m_MenuTitle;
    int m_MenuType = MENU_TYPE_DOWN;
    int m_MenuColumnCount = 0;
    uint32_t m_FirstDateColor = 0;
    uint32_t m_GhamariDateColor = 0;
    uint32_t m_DateTimeColors = 0;
    bool m_ShowOghat = false;
};
