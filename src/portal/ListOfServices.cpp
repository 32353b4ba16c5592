/*
 * Fills the static seed array from the shipped list: readServices loads the resource's bytes, and
 * readServicesFrom decodes a count followed by that many records, appending each to s_systems.
 */
#include "portal/ListOfServices.h"

#include "foundation/IOReader.h"
#include "platform/PlatformPaths.h"

#include <QFile>

void ListOfServices::readServices()
{
    QByteArray bytes;
    QFile file(PlatformPaths::instance().pathForResource(QStringLiteral("d"), QStringLiteral("bin")));
    // With no path, or a file that will not open, the bytes stay empty and are still passed on.
    if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    readServicesFrom(bytes);
}

void ListOfServices::readServicesFrom(const QByteArray& bytes)
{
    // A reader of our own: the shared one may be half way through another file.
    IOReader reader(bytes);
    const int32_t count = reader.readInt();
    // A count of zero or below reads no records.
    for (int32_t i = 0; i < count; ++i) {
        MobileServiceItemPtr item = MobileServiceItem::create();
        // The fields follow the stored order; reading one out of turn shifts every later record.
        item->setServerID(reader.readInt());
        item->setShowPlace(reader.readInt());
        item->setContentType(reader.readInt());
        item->setDescription(reader.readStringOrThrow());
        item->setType(reader.readInt());
        item->setInfo(reader.readStringOrThrow());
        item->setDataCPath(reader.readStringOrThrow());
        item->setPageContent(reader.readStringOrThrow());
        item->setWorkflowContent(reader.readStringOrThrow());
        item->setVersion(reader.readStringOrThrow());
        item->setHasIcon(reader.readBoolean());
        // Entries are appended, so a second read without reset() lists each one twice.
        s_systems.append(item);
    }
}
