/*
 * Backs the Settings singleton and its theme-dependent colour getters. Each getter reads only
 * themeIndex and returns an int colour. The simpler getters branch inline, and the ten at the end
 * look their colour up in a ThemeColorTable, whose range and two special themes decide the answer.
 * For some themes getFieldLabelColor delegates to getCalendarDayFontColor, so changing that table
 * also changes field labels.
 */
#include "foundation/Settings.h"

std::unique_ptr<Settings> Settings::s_instance;
std::optional<QFont> Settings::s_textTypeface;

namespace {

// A getter whose colour depends on the theme index within a range. Only the
// colours of themes 1 and 16 are known; the other indices of the range share
// the colour of the indices outside it.
struct ThemeColorTable {
    int first;
    int last;
    int other;
    int theme1;
    int theme16;

    // Example with kThemeBack (range 1..16): t=16 gives 0x6182B7 and t=1 gives 0x84AB2E, while t=5
    // and t=20 both give 0x6C7870.
    int colorFor(int t) const
    {
        if (t < first || t > last)
            return other;
        if (t == 1)
            return theme1;
        if (t == 16)
            return theme16;
        return other;
    }
};

// The field order is first, last, other, theme1, theme16. When 1 or 16 lies outside [first, last],
// the range check answers first, so that entry is never reached: here theme 16 gets other because
// the range ends at 11.
constexpr ThemeColorTable kCalendarDayFont { 1, 11, 0xFFFFFF, 0x264212, 0xFFFFFF };
constexpr ThemeColorTable kFirstPageFont { 3, 14, 0xE1E1E1, 0xE1E1E1, 0xE1E1E1 };
constexpr ThemeColorTable kThemeBack { 1, 16, 0x6C7870, 0x84AB2E, 0x6182B7 };
constexpr ThemeColorTable kFocusedFormBack { 1, 15, 0x99BCC8, 0xAFC861, 0x99BCC8 };
constexpr ThemeColorTable kClockHand { 1, 16, 0xE1E1E1, 0xFAFDA9, 0xE1E1E1 };
constexpr ThemeColorTable kMenuBody { 1, 15, 0xE6E1D5, 0xD6E8A1, 0xE6E1D5 };
constexpr ThemeColorTable kMenuBorder { 1, 15, 0xE6E1D5, 0xAFC861, 0xE6E1D5 };
constexpr ThemeColorTable kNarratorFont { 1, 15, 0x9DF338, 0xFAFDA9, 0x9DF338 };
constexpr ThemeColorTable kAlarmBack { 1, 15, 0x4E4E4E, 0x273D05, 0x4E4E4E };
constexpr ThemeColorTable kAlarmBorder { 1, 15, 0x0F0F0F, 0xADCB7F, 0x0F0F0F };

} // namespace

Settings& Settings::getInstance()
{
    // Created on the first call. A Settings handed to setInstance before that is kept and returned
    // instead.
    if (!s_instance)
        s_instance = std::make_unique<Settings>();
    return *s_instance;
}

QString Settings::getThemePostfix() const
{
    // Only themes 1 and 16 carry a postfix, so the default theme 16 gives "-b".
    if (themeIndex == 1)
        return QStringLiteral("-g");
    if (themeIndex == 16)
        return QStringLiteral("-b");
    return QStringLiteral("");
}

QString Settings::getThemeWallpaperPostfix() const
{
    // Theme 0 gives an empty postfix and any other theme its number: theme 7 gives "7", theme 16
    // gives "16".
    if (themeIndex == 0)
        return QStringLiteral("");
    return QString::number(themeIndex);
}

int Settings::getCalendarInfoFontColor() const
{
    if (themeIndex == 3)
        return 0xBD3FAA;
    if (themeIndex == 10)
        return 0xD29C1A;
    return 0xEABD56;
}

int Settings::getEventFontColor() const
{
    switch (themeIndex) {
    case 3: return 0xF17290;
    case 13: return 0x4F7DB7;
    case 14: return 0xCFA80C;
    default: return 0xE1E1E1;
    }
}

int Settings::getDeskFontColor() const
{
    return themeIndex == 3 ? 0xFFA4C0 : 0xFFFFFF;
}

int Settings::getCharselectorBackColor() const
{
    return themeIndex == 16 ? 0xAEBDCD : 0xA9A9A9;
}

int Settings::getCharselectorBorderColor() const
{
    return themeIndex == 16 ? 0xAEBDCD : 0xA9A9A9;
}

int Settings::getCharselectorFocusedBackColor() const
{
    return themeIndex == 16 ? 0x1D4081 : 0x505050;
}

int Settings::getPriceFontColor() const
{
    return themeIndex == 1 ? 0xFEFFCD : 0xDDFFC4;
}

int Settings::getFieldLabelColor() const
{
    switch (themeIndex) {
    case 3:
    // Themes 3 and 7 lie inside kCalendarDayFont's 1..11 range but are neither 1 nor 16, so both
    // get 0xFFFFFF.
    case 7: return getCalendarDayFontColor();
    case 5:
    case 8:
    case 9:
    case 10:
    case 11: return 0x246CA9;
    case 13: return 0x642A16;
    case 14: return 0;
    default: return 0xE1E1E1;
    }
}

int Settings::getCalendarDayFontColor() const { return kCalendarDayFont.colorFor(themeIndex); }
int Settings::getFirstPageFontColor() const { return kFirstPageFont.colorFor(themeIndex); }
int Settings::getThemeBackColor() const { return kThemeBack.colorFor(themeIndex); }
int Settings::getFocusedFormBackColor() const { return kFocusedFormBack.colorFor(themeIndex); }
int Settings::getClockHandColor() const { return kClockHand.colorFor(themeIndex); }
int Settings::getMenuBodyColor() const { return kMenuBody.colorFor(themeIndex); }
int Settings::getMenuBorderColor() const { return kMenuBorder.colorFor(themeIndex); }
int Settings::getNarratorFontColor() const { return kNarratorFont.colorFor(themeIndex); }
int Settings::getAlarmBackColor() const { return kAlarmBack.colorFor(themeIndex); }
int Settings::getAlarmBorderColor() const { return kAlarmBorder.colorFor(themeIndex); }
