#include "pages/ColorManager.h"

#include "foundation/IOReader.h"

void ColorManager::load(IOReader& reader)
{
    const int32_t count = reader.readInt();
    for (int32_t i = 0; i < count; ++i) {
        QString key = reader.readString().trimmed();
        key.remove(QLatin1Char('^'));
        const int32_t colour = reader.readInt();
        m_lstColorItems.append(ColorItem(key, colour));
    }
}

int32_t ColorManager::getColor(const QString& key) const
{
    for (const ColorItem& item : m_lstColorItems) {
        if (item._ColorKey() == key)
            return item._Color();
    }
    return kMissingColor;
}
