// A service's data-source definitions (the shipped "d<id>.x" or a downloaded
// service's data bytes): the definitions, then each table's default rows as
// its first use reads them. No store is there, so nothing is saved and every
// input reads the default rows afresh.
#include "support/FuzzTarget.h"

#include "engine/NorvikDataSourceManager.h"

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    for (const QString& name : seeds.sampleFiles(QStringLiteral("d*.x")))
        seeds.addSampleFile(name);
}

QList<QByteArray> fuzz::dictionary()
{
    QList<QByteArray> tokens = {
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\x01\x00\x00\x00", 4), QByteArray("\xff\xff\xff\x7f", 4),
        QByteArray("\x00\x00\x00\x80", 4), QByteArray("\xff\xff\xff\xff", 4),
    };
    for (const char* type : { "System.String", "System.Int32", "System.Int64", "System.Boolean", "System.DateTime" })
        tokens.append(storedUnits(QString::fromLatin1(type)));
    return tokens;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto manager = std::make_shared<NorvikDataSourceManager>();
    manager->load(fuzz::bytesOf(data, size), QStringLiteral("77"));
    for (const NorvikDataSourcePtr& dataSource : manager->dataSources()) {
        dataSource->loadData();
        for (const NorvikDataSourceRowPtr& row : dataSource->getAllRows()) {
            for (int field = 0; field < dataSource->getFieldCount(); ++field)
                row->getFieldValue(field);
        }
    }
    return 0;
}
