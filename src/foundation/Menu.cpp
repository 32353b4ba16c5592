#include "foundation/Menu.h"

#include "foundation/IOReader.h"
#include "foundation/ZeltoUtils.h"

#include <limits>

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kFaint = 0x22000000u;

uint32_t opaque(int32_t rgb)
{
    return uint32_t(rgb) | kOpaque;
}

} // namespace

Menu Menu::load(IOReader& stream)
{
    Menu menu;
    try {
        if (stream.readBoolean())
            leaveOldMenu(stream);
        if (stream.readBoolean())
            menu.readSection(stream, true);
        if (stream.readBoolean())
            menu.readSection(stream, ZeltoUtils::getSourceVersion() >= 2);
    } catch (const DataScanException&) {
        // A short block keeps what it had read; the loader goes on.
    }
    return menu;
}

void Menu::readSection(IOReader& stream, bool withColumns)
{
    m_MenuTitle = stream.readString();
    m_MenuType = stream.readInt();
    if (withColumns) {
        const int32_t lastColumn = stream.readInt();
        // The file stores the count less one; one more than the largest int
        // is no count.
        if (lastColumn == std::numeric_limits<int32_t>::max())
            throw DataScanException();
        m_MenuColumnCount = lastColumn + 1;
        m_ShowOghat = stream.readBoolean();
    }
    if (m_MenuColumnCount < 1)
        m_MenuColumnCount = 3;
    m_FirstDateColor = opaque(stream.readColor());
    const uint32_t ghamari = uint32_t(stream.readColor());
    m_GhamariDateColor = ghamari | (m_MenuType == MENU_TYPE_SIMPLE ? kFaint : kOpaque);
    m_DateTimeColors = opaque(stream.readColor());
}

void Menu::leaveOldMenu(IOReader& stream)
{
    stream.readString();
    stream.readInt();
    for (int i = 0; i < 3; ++i)
        stream.readColor();
    stream.readInt();
}
