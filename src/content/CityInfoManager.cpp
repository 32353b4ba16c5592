#include "content/CityInfoManager.h"

#include "content/BookFiles.h"
#include "foundation/DataScanException.h"
#include "foundation/IOReader.h"

CityInfoManager::CityInfoManager(int idMenu)
    : m_idMenu(idMenu)
    , m_items(loadFromFile(idMenu, BookFiles::resource(QString::number(idMenu) + QLatin1Char('i'), QStringLiteral("bin"))))
{
}

QList<citydb::CityInfoItem> CityInfoManager::loadFromFile(int idMenu, const QByteArray& bytes)
{
    // A reader of its own: the search reads unit files between the records of the search file.
    IOReader reader(bytes);
    QList<citydb::CityInfoItem> items;
    try {
        const int32_t count = reader.readInt();
        for (int32_t i = 0; i < count; ++i) {
            citydb::CityInfoItem item;
            item.ID = reader.readInt();
            item.UnitName = reader.readStringOrThrow();
            item.Phone = reader.readStringOrThrow();
            item.ADDR = reader.readStringOrThrow();
            item.ID_menu = idMenu;
            items.append(item);
        }
    } catch (const DataScanException&) {
        return {};
    }
    return items;
}
