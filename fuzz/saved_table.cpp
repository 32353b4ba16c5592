// A saved table as the store gives it back (the blob of "<service>_<name>"),
// read with the fields of its definition: the first input byte says how many
// fields the table has, the rest is the blob. A blob that loads must save to
// a form that loads to the same table again.
#include "support/FuzzTarget.h"

#include "engine/NorvikDataSource.h"
#include "engine/NorvikDataSourceManager.h"

#include <cstdlib>

namespace {

constexpr int kMostFields = 8;

NorvikDataSourcePtr tableWithFields(int count)
{
    NorvikDataSourcePtr table = NorvikDataSource::init(QStringLiteral("t"), true, 0, QStringLiteral("77"), {});
    for (int n = 0; n < count; ++n)
        table->addField(NorvikDataSourceField(QStringLiteral("f%1").arg(n), n % 3, QStringLiteral("")));
    return table;
}

QByteArray savedForm(const NorvikDataSource& table)
{
    QByteArray bytes;
    table.saveToStream(bytes);
    return bytes;
}

} // namespace

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    // The default rows of the sample services' tables, saved as the engine saves them.
    for (const QString& name : seeds.sampleFiles(QStringLiteral("d*.x"))) {
        auto manager = std::make_shared<NorvikDataSourceManager>();
        manager->load(seeds.sampleFile(name), QStringLiteral("77"));
        for (const NorvikDataSourcePtr& table : manager->dataSources()) {
            table->loadData();
            if (table->getFieldCount() >= kMostFields)
                continue;
            const QByteArray fieldCount(1, char(table->getFieldCount()));
            seeds.add(name + QLatin1Char('-') + table->getName(), fieldCount + savedForm(*table));
        }
    }
    seeds.add(QStringLiteral("empty"), QByteArray(1, '\x02') + savedForm(*tableWithFields(2)));
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        QByteArray("\x00\x00\x00\x00", 4), QByteArray("\x01\x00\x00\x00", 4), QByteArray("\xff\xff\xff\x7f", 4),
        QByteArray("\x00\x00\x00\x80", 4), QByteArray("\xff\xff\xff\xff", 4), QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00", 8),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int fields = data[0] % kMostFields;
    NorvikDataSourcePtr table = tableWithFields(fields);
    if (!table->loadFromStream(fuzz::bytesOf(data + 1, size - 1)))
        return 0;
    // Saved and read back (the next launch), the table is the same table.
    const QByteArray saved = savedForm(*table);
    NorvikDataSourcePtr restored = tableWithFields(fields);
    if (!restored->loadFromStream(saved) || savedForm(*restored) != saved)
        std::abort();
    return 0;
}
