#include "content/MnuManager.h"

#include "content/BookFiles.h"
#include "foundation/DataScanException.h"
#include "foundation/IOReader.h"

MnuManager::MnuManager()
    : m_items(loadFromFile(BookFiles::resource(QStringLiteral("mnu"), QStringLiteral("bin"))))
{
}

QList<citydb::MnuItem> MnuManager::loadFromFile(const QByteArray& bytes)
{
    IOReader reader(bytes);
    QList<citydb::MnuItem> items;
    try {
        const int32_t count = reader.readInt();
        for (int32_t i = 0; i < count; ++i) {
            citydb::MnuItem item;
            item.mnuId = reader.readInt();
            item.parent = reader.readInt();
            item.title = reader.readStringOrThrow();
            items.append(item);
        }
    } catch (const DataScanException&) {
        return {};
    }
    return items;
}

QList<citydb::MnuItem> MnuManager::getItems(int parentId) const
{
    QList<citydb::MnuItem> children;
    for (const citydb::MnuItem& item : m_items) {
        if (item.parent == parentId)
            children.append(item);
    }
    return children;
}
