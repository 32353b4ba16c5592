/*
 * Reads the theme block of the options stream into a Theme. An optional older block comes first
 * and is read and thrown away; a flag then says whether a current body follows. The body's fields
 * are read in a fixed order, with extra fields present depending on ZeltoUtils::getSourceVersion.
 * After a full read, the theme's fonts and text colour are copied into Settings.
 */
#include "foundation/Theme.h"

#include "foundation/IOReader.h"
#include "foundation/Settings.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kFaint = 0x22000000u;

uint32_t opaqueColor(IOReader& stream)
{
    // ORing with kOpaque sets the alpha byte to 0xFF whatever the stored value held there.
    return uint32_t(stream.readColor()) | kOpaque;
}

QString fontName(IOReader& stream)
{
    // Every "^" is removed from the stored font name.
    return StringUtils::removeChar(stream.readString(), QLatin1Char('^'));
}

} // namespace

Theme Theme::load(IOReader& stream)
{
    const bool hasOldTheme = stream.readBoolean();
    Theme theme;
    if (hasOldTheme)
        leaveOldTheme(stream);
    // A stream with no current body gives the all-zero theme and leaves Settings untouched.
    if (!stream.readBoolean())
        return theme;
    theme.readBody(stream);

    Settings& settings = Settings::getInstance();
    settings.set_TextFont(theme.m_TextFont);
    settings.set_ListMenuFont(theme.m_ListMenuFont);
    settings.setTextFontColor(int(theme.m_TextColor));
    return theme;
}

void Theme::readBody(IOReader& stream)
{
    m_name = stream.readString();
    // Each read must stay in this order and under these version tests: one read more or less
    // shifts every field that follows.
    if (ZeltoUtils::getSourceVersion() >= 1)
        m_StaticMenuState = stream.readInt();
    m_TextColor = opaqueColor(stream);
    m_TitleColor = opaqueColor(stream);
    m_MARQUEE_BACKCOLOR = opaqueColor(stream);
    m_MARQUEE_FORECOLOR = opaqueColor(stream);
    m_MenuBackColorLow = opaqueColor(stream);
    m_MenuBackColorHi = opaqueColor(stream);
    m_MenuTextColor = opaqueColor(stream);
    m_MainMenuFont = fontName(stream);
    m_ListMenuFont = fontName(stream);
    m_TitleFont = fontName(stream);
    m_TextFont = fontName(stream);
    // ORed, not replaced: a colour stored with zero alpha gets 0x22, and alpha bits already stored
    // are kept.
    m_ListBackColor = uint32_t(stream.readColor()) | kFaint;
    m_ListTextColor = opaqueColor(stream);
    m_MenuSeBackColorLow = opaqueColor(stream);
    m_MenuSeBackColorHi = opaqueColor(stream);
    m_MenuSeTextColor = opaqueColor(stream);
    if (ZeltoUtils::getSourceVersion() >= 4) {
        // Two colours of a later layout that this build does not use.
        stream.readColor();
        stream.readColor();
    }
}

void Theme::leaveOldTheme(IOReader& stream)
{
    // The values are read only to move the stream past the older block, so their count and order
    // must match that block exactly.
    readPath(stream);
    for (int i = 0; i < 9; ++i)
        stream.readColor();
    stream.readInt();
    stream.readInt();
    stream.readColor();
    for (int i = 0; i < 16; ++i)
        readPath(stream);
    stream.readColor();
    stream.readColor();
    for (int i = 0; i < 4; ++i)
        stream.readInt();
}

QString Theme::readPath(IOReader& stream)
{
    return stream.readString();
}
