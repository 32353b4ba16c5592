// Data-source definitions and saved tables: reading the definition bytes (and
// surviving broken ones), default rows, and save and reload through a real
// store in a temporary folder.
#include "DataSourceStoreFolder.h"

#include "engine/MobileDataSourceProvider.h"
#include "foundation/IO.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "gen/BinaryWriter.h"
#include "gen/DataSourceDefinitionGenerator.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <climits>

#include <gtest/gtest.h>

namespace {

// The Decimal field maps to TYPE_UNKNOWN and its default values are null QVariants. The flag lets
// one definition cover both stored and unstored tables.
DataSourceDefinition customers(bool permanent = true)
{
    DataSourceDefinition definition;
    definition.name = "Customers";
    definition.permanent = permanent;
    definition.fields = {{"name", "System.String"}, {"age", "System.Int32"}, {"vip", "System.Boolean"},
                         {"note", "System.Decimal"}};
    definition.rows = {{QString("Ava"), 31, true, QVariant()}, {QString("Bahar"), 27, false, QVariant()}};
    return definition;
}

// Population is System.Int64, which the engine also reports as TYPE_INT.
DataSourceDefinition cities(bool permanent = true)
{
    DataSourceDefinition definition;
    definition.name = "Cities";
    definition.permanent = permanent;
    definition.fields = {{"city", "System.String"}, {"population", "System.Int64"}};
    definition.rows = {{QString("Tabriz"), 1600000}, {QString("Yazd"), 530000}, {QString("Rasht"), 680000}};
    return definition;
}

QByteArray twoDataSources(bool permanent = true)
{
    // Customers is always written before Cities. The broken-definition test relies on this order
    // when it cuts the bytes.
    return writeDataSourceDefinitions({customers(permanent), cities(permanent)});
}

// A fieldIndex of -1 reads each row's id as text, which the tests use to check ids.
QStringList valuesOf(const NorvikDataSourcePtr& dataSource, int fieldIndex)
{
    QStringList values;
    for (const NorvikDataSourceRowPtr& row : dataSource->getAllRows())
        values.append(row->getFieldValue(fieldIndex));
    return values;
}

NorvikDataSourceRowPtr newRow(const NorvikDataSourcePtr& table, const QString& firstValue)
{
    // Only field 0 is filled. The other slots keep what the table's empty structure holds.
    NorvikDataSourceSlots values = table->createEmptyNameValueStructure();
    values[0].value = firstValue;
    return NorvikDataSourceRow::init(table, values);
}

class DataSourcePersistenceTest : public ::testing::Test {
protected:
    std::shared_ptr<MobileDataSourceProvider> open(const QByteArray& bytes, const QString& serviceId = "12")
    {
        // Each call makes a new manager over the same store folder, so a later open sees what an
        // earlier one saved. A different serviceId gives a different table prefix.
        return MobileDataSourceProvider::createInstance(bytes, serviceId);
    }
    // A null array means nothing was ever saved under that full name, e.g. "12_Customers".
    QByteArray stored(const QString& name) { return TobrinDatabaseHelper::getInstance().loadTobrinTable(name); }

    DataSourceStoreFolder folder;
};

} // namespace

TEST_F(DataSourcePersistenceTest, DefinitionsGiveTablesWithTheirFieldsAndNoRows)
{
    const auto manager = open(twoDataSources());
    EXPECT_TRUE(manager->definitionError().isNull());
    ASSERT_EQ(manager->dataSources().size(), 2);
    const NorvikDataSourcePtr table = manager->dataSource("Customers");
    ASSERT_TRUE(table);
    // Definitions alone give tables that are not loaded and have no rows. Rows arrive only on
    // first selection.
    EXPECT_FALSE(table->isLoaded());
    EXPECT_EQ(table->getRowsCount(), 0);
    EXPECT_TRUE(table->isPermanent());
    EXPECT_EQ(table->getNamePrefix(), "12");
    ASSERT_EQ(table->getFieldCount(), 4);
    EXPECT_EQ(table->getField(0)->name(), "name");
    EXPECT_EQ(table->getField(1)->getType(), NorvikDataSourceField::TYPE_INT);
    EXPECT_EQ(table->getField(2)->getType(), NorvikDataSourceField::TYPE_BOOLEAN);
    EXPECT_EQ(table->getField(3)->getType(), NorvikDataSourceField::TYPE_UNKNOWN);
    EXPECT_EQ(manager->dataSource("Cities")->getField(1)->getType(), NorvikDataSourceField::TYPE_INT);
    // The stored name joins the service prefix and the table name with an underscore.
    EXPECT_EQ(table->getDsName(), "12_Customers");
}

TEST_F(DataSourcePersistenceTest, FirstUseReadsTheDataSourcesOwnDefaultRows)
{
    const auto manager = open(twoDataSources());
    // The first selection loads the default rows, numbering them 1, 2, 3 in definition order.
    const NorvikDataSourcePtr cityTable = manager->selectDataSourceByName(nullptr, "Cities");
    ASSERT_TRUE(cityTable);
    EXPECT_TRUE(cityTable->isLoaded());
    EXPECT_EQ(valuesOf(cityTable, -1), QStringList({"1", "2", "3"}));
    EXPECT_EQ(valuesOf(cityTable, 0), QStringList({"Tabriz", "Yazd", "Rasht"}));
    EXPECT_EQ(valuesOf(cityTable, 1), QStringList({"1600000", "530000", "680000"}));

    const NorvikDataSourcePtr people = manager->selectDataSourceByName(nullptr, "Customers");
    EXPECT_EQ(valuesOf(people, 2), QStringList({"true", "false"}));
    // A field of a type the system does not know holds the empty text.
    EXPECT_EQ(valuesOf(people, 3), QStringList({"", ""}));
    // Both an unknown name and the empty name give null instead of throwing.
    EXPECT_EQ(manager->selectDataSourceByName(nullptr, "Nowhere"), nullptr);
    EXPECT_EQ(manager->selectDataSourceByName(nullptr, ""), nullptr);
}

TEST_F(DataSourcePersistenceTest, PermanentTableIsSavedAndContinuesAfterReopening)
{
    {
        const auto manager = open(twoDataSources());
        const NorvikDataSourcePtr table = manager->selectDataSourceByName(nullptr, "Customers");
        EXPECT_FALSE(stored("12_Customers").isNull()) << "default rows are saved at once";
        // Cyrus takes id 3. After the two deletes only he remains, and the last delete, made with
        // auto-save on, leaves the store holding just him.
        table->insertRow(newRow(table, "Cyrus"));
        table->deleteRowById(1);
        table->setAutoSave(true);
        table->deleteRowById(2);
        EXPECT_TRUE(stored("12_Cities").isNull()) << "a table never used is not saved";
    }
    const auto reopened = open(twoDataSources());
    const NorvikDataSourcePtr table = reopened->selectDataSourceByName(nullptr, "Customers");
    EXPECT_EQ(valuesOf(table, -1), QStringList({"3"}));
    EXPECT_EQ(valuesOf(table, 0), QStringList({"Cyrus"}));
    // The next id survives the reopen. With 1 and 2 deleted, Dara still gets 4 rather than a
    // reused id.
    EXPECT_EQ(table->insertRow(newRow(table, "Dara")), 4);

    // Another service's table of the same name is its own.
    const auto otherService = open(twoDataSources(), "13");
    // Under prefix "13" nothing was saved, so the default two rows come back.
    EXPECT_EQ(otherService->selectDataSourceByName(nullptr, "Customers")->getRowsCount(), 2);
}

TEST_F(DataSourcePersistenceTest, TableThatIsNotPermanentNeverReachesTheStore)
{
    {
        const auto manager = open(twoDataSources(false));
        const NorvikDataSourcePtr table = manager->selectDataSourceByName(nullptr, "Customers");
        EXPECT_FALSE(table->isPermanent());
        table->insertRow(newRow(table, "Cyrus"));
        // Saving an unstored table reports success yet writes nothing, so a reopen starts again
        // from the default rows.
        EXPECT_TRUE(table->saveDataSource());
    }
    EXPECT_TRUE(stored("12_Customers").isNull());
    const auto reopened = open(twoDataSources(false));
    EXPECT_EQ(valuesOf(reopened->selectDataSourceByName(nullptr, "Customers"), 0), QStringList({"Ava", "Bahar"}));
}

TEST_F(DataSourcePersistenceTest, DataSourceWithoutNameIsNeverSaved)
{
    const NorvikDataSourcePtr nameless = NorvikDataSource::init("", true, 0, "12", {});
    nameless->addField({"f", NorvikDataSourceField::TYPE_STRING, ""});
    nameless->insertRow(newRow(nameless, "x"));
    nameless->saveDataSource();
    // With an empty name nothing appears under the bare prefix.
    EXPECT_TRUE(stored("12_").isNull());
}

TEST_F(DataSourcePersistenceTest, SavedFormRoundTripsRowsAndNextId)
{
    const NorvikDataSourcePtr table = NorvikDataSource::init("T", true, 0, "1", {});
    table->addField({"a", NorvikDataSourceField::TYPE_STRING, ""});
    table->addField({"b", NorvikDataSourceField::TYPE_STRING, ""});
    table->insertRowById(3, newRow(table, "three"));
    table->insertRowById(9, newRow(table, QString::fromUtf8("نُه")));
    table->getRecordByRowId(9)->setFieldValue(1, "#hash");
    table->deleteRowById(9);
    // Row 9, with its "#hash" value, is deleted before saving. The next id stays at 10, one past
    // the highest id inserted.
    table->insertRowById(5, newRow(table, ""));

    QByteArray bytes;
    table->saveToStream(bytes);
    // The saved form is the next id, then the row count, then each row's id followed by one text
    // per field in field order. That gives 10, 2, row 3 with "three" and an empty b, and row 5
    // with two empty texts. Hex makes a mismatch readable.
    QByteArray expected;
    IO::writeInt(expected, 10);
    IO::writeInt(expected, 2);
    IO::writeInt(expected, 3);
    IO::writeString(expected, "three");
    IO::writeString(expected, "");
    IO::writeInt(expected, 5);
    IO::writeString(expected, "");
    IO::writeString(expected, "");
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    const NorvikDataSourcePtr copy = NorvikDataSource::init("T", true, 0, "1", {});
    copy->addField({"a", NorvikDataSourceField::TYPE_STRING, ""});
    copy->addField({"b", NorvikDataSourceField::TYPE_STRING, ""});
    // Loading into a table with the same two fields gives back the ids, the values and the next
    // id.
    ASSERT_TRUE(copy->loadFromStream(bytes));
    EXPECT_EQ(valuesOf(copy, -1), QStringList({"3", "5"}));
    EXPECT_EQ(valuesOf(copy, 0), QStringList({"three", ""}));
    EXPECT_EQ(copy->peekNextId(), 10);
}

TEST_F(DataSourcePersistenceTest, SavedTableThatDoesNotReadCleanlyGivesWayToDefaultRows)
{
    QByteArray good;
    {
        const auto manager = open(twoDataSources());
        const NorvikDataSourcePtr table = manager->selectDataSourceByName(nullptr, "Customers");
        table->insertRow(newRow(table, "Cyrus"));
        table->saveDataSource();
        good = stored("12_Customers");
    }
    // Customers has four fields, so a row carrying three texts cannot be read as one of its rows.
    QByteArray oneFieldTooFew;
    IO::writeInt(oneFieldTooFew, 5);
    IO::writeInt(oneFieldTooFew, 1);
    IO::writeInt(oneFieldTooFew, 4);
    for (int field = 0; field < 3; ++field)
        IO::writeString(oneFieldTooFew, "v");
    QByteArray hugeCount = good;
    // Bytes 4 to 7 hold the row count, per the layout checked in the round-trip test. This keeps
    // the rows but claims far more of them.
    hugeCount.replace(4, 4, QByteArray::fromHex("ffffff7f"));
    // Keeps the good rows but replaces the leading next id with the given value.
    const auto withNextId = [&](qint32 nextId) {
        QByteArray blob;
        IO::writeInt(blob, nextId);
        return blob + good.mid(4);
    };
    QByteArray negativeCount = good.left(4);
    IO::writeInt(negativeCount, -1);
    // A text length of -3 sits where row 1's first field should begin.
    QByteArray negativeText;
    IO::writeInt(negativeText, 2);
    IO::writeInt(negativeText, 1);
    IO::writeInt(negativeText, 1);
    IO::writeInt(negativeText, -3);
    const struct {
        const char* what;
        QByteArray blob;
    } cases[] = {
        {"cut short", good.left(good.size() - 3)},
        {"trailing bytes", good + QByteArray("\0\0", 2)},
        {"written for other fields", oneFieldTooFew},
        {"row count past the end", hugeCount},
        {"only the next id", good.left(4)},
        {"negative text count", negativeText},
        {"next id INT_MIN", withNextId(INT_MIN)},
        {"next id 0", withNextId(0)},
        {"negative next id", withNextId(-7)},
        {"negative row count", negativeCount},
        {"empty", QByteArray("")},
    };
    // Each blob replaces the stored table before a fresh manager opens it. Every case must fall
    // back to Ava and Bahar with next id 3, whatever next id the blob holds. An empty but non-null
    // blob counts as broken, not as never saved.
    for (const auto& c : cases) {
        ASSERT_TRUE(TobrinDatabaseHelper::getInstance().saveTobrinTable("12_Customers", c.blob)) << c.what;
        const auto manager = open(twoDataSources());
        const NorvikDataSourcePtr table = manager->selectDataSourceByName(nullptr, "Customers");
        ASSERT_TRUE(table) << c.what;
        EXPECT_EQ(valuesOf(table, 0), QStringList({"Ava", "Bahar"})) << c.what;
        EXPECT_EQ(table->peekNextId(), 3) << c.what;
        // What is saved back is the default rows, nothing half read.
        const NorvikDataSourcePtr check = NorvikDataSource::init("Customers", true, 0, "12", {});
        for (int field = 0; field < table->getFieldCount(); ++field)
            check->addField(*table->getField(field));
        // Reading the store again, with the same fields, proves the fallback rows were written
        // back over the broken blob.
        ASSERT_TRUE(check->loadFromStream(stored("12_Customers"))) << c.what;
        EXPECT_EQ(valuesOf(check, 0), QStringList({"Ava", "Bahar"})) << c.what;
    }
}

TEST_F(DataSourcePersistenceTest, BrokenDefinitionKeepsTheTablesReadBeforeTheBreak)
{
    const QByteArray bytes = twoDataSources();
    const QByteArray firstOnly = writeDataSourceDefinitions({customers()});
    // Cut the bytes at every position: never a crash, and a cut inside the
    // second definition keeps the first one whole.
    for (int cut = 1; cut < bytes.size(); ++cut) {
        // Each cut gets its own service id. Otherwise rows saved by the selection in one iteration
        // would be read back in the next.
        const auto manager = open(bytes.left(cut), QString::number(100 + cut));
        EXPECT_FALSE(manager->definitionError().isNull()) << "cut at " << cut;
        for (const NorvikDataSourcePtr& table : manager->dataSources()) {
            EXPECT_EQ(table->getFieldCount(), 4) << "only whole definitions are kept; cut at " << cut;
            // Selecting each kept table also reads its rows block, so a cut there must not crash
            // either.
            manager->selectDataSourceByName(nullptr, table->getName());
        }
        // Once the cut covers every byte of the lone Customers definition, that table must be
        // kept. Cities never is, because no cut reaches the end.
        if (cut >= firstOnly.size()) {
            EXPECT_TRUE(manager->dataSource("Customers")) << "cut at " << cut;
        }
        EXPECT_FALSE(manager->dataSource("Cities")) << "cut at " << cut;
    }
}

TEST_F(DataSourcePersistenceTest, CountsPastTheEndAreRefusedAtOnce)
{
    // Writes one definition by hand, with a single count pushed out of range per case. Whatever
    // field count is claimed, at most one field is actually written.
    const auto withCount = [](qint32 definitions, qint32 fields, qint32 rowsLength, qint32 rows,
                              qint32 textCount) {
        BinaryWriter writer;
        writer.writeInt(definitions);
        if (textCount == 1)
            writer.writeIOString("A");
        else
            writer.writeInt(textCount); // a name whose units never come
        writer.writeBool(false);
        writer.writeInt(rowsLength);
        writer.writeInt(0);
        writer.writeInt(fields);
        for (int field = 0; field < std::min(fields, 1); ++field) {
            writer.writeIOString("System.String");
            writer.writeIOString("f");
        }
        writer.writeInt(rows);
        return writer.bytes();
    };
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"definition count", withCount(0x7fffffff, 1, 4, 0, 1)},
        {"field count", withCount(1, 0x7fffffff, 4, 0, 1)},
        {"rows length", withCount(1, 1, 0x7fffffff, 0, 1)},
        {"negative rows length", withCount(1, 1, -8, 0, 1)},
        {"text count", withCount(1, 1, 4, 0, 0x7fffffff)},
    };
    // Each over-large or negative count rejects the whole set: an error is recorded and no table
    // is kept.
    for (const auto& c : cases) {
        const auto manager = open(c.bytes);
        EXPECT_FALSE(manager->definitionError().isNull()) << c.what;
        EXPECT_TRUE(manager->dataSources().isEmpty()) << c.what;
    }

    // A row count past the end leaves the table without rows and saves nothing.
    const auto manager = open(withCount(1, 1, 4, 0x7fffffff, 1));
    const NorvikDataSourcePtr table = manager->selectDataSourceByName(nullptr, "A");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->getRowsCount(), 0);
    EXPECT_TRUE(stored("12_A").isNull());
}

TEST_F(DataSourcePersistenceTest, ShippedDefinitionIsFoundByItsPath)
{
    folder.writeResource("d77.x", twoDataSources());
    // The manager opened by path keeps that path and holds no content bytes. The definition loads,
    // and since Cities is permanent its default rows are saved under prefix 77.
    const auto manager = MobileDataSourceProvider::createInstance(QString("^/d77.x"), "77");
    EXPECT_TRUE(manager->definitionError().isNull());
    EXPECT_EQ(manager->databaseFilePath(), "^/d77.x");
    EXPECT_TRUE(manager->dataSContent().isNull());
    EXPECT_EQ(valuesOf(manager->selectDataSourceByName(nullptr, "Cities"), 0),
              QStringList({"Tabriz", "Yazd", "Rasht"}));
    EXPECT_FALSE(stored("77_Cities").isNull());

    // "d78.x" was never written, so opening records a definition error and no tables.
    const auto missing = MobileDataSourceProvider::createInstance(QString("d78.x"), "78");
    EXPECT_FALSE(missing->definitionError().isNull());
    EXPECT_TRUE(missing->dataSources().isEmpty());

    // Empty bytes give no tables. The error text is not checked here.
    const auto noBytes = MobileDataSourceProvider::createInstance(QByteArray(), "79");
    EXPECT_TRUE(noBytes->dataSources().isEmpty());
}

TEST_F(DataSourcePersistenceTest, ReadableSourceBecomesTheDefinitionTheManagerReads)
{
    const QJsonObject source = QJsonDocument::fromJson(R"({"dataSources": [
        {"name": "Notes", "permanent": false,
         "fields": [{"name": "title", "type": "System.String"}, {"name": "count", "type": "System.Int32"},
                    {"name": "done", "type": "System.Boolean"}, {"name": "extra", "type": "System.Guid"}],
         "rows": [["first", 1, true, null], ["دوم", -2, false, null], ["کتاب یکم", 3, true, null]]}]})")
                                   .object();
    // The JSON is turned into definitions, written with the generator and read by the manager.
    // This is the same path a readable source takes to shipping.
    const auto manager = open(writeDataSourceDefinitions(dataSourceDefinitionsFromJson(source)));
    const NorvikDataSourcePtr notes = manager->selectDataSourceByName(nullptr, "Notes");
    ASSERT_TRUE(notes);
    EXPECT_FALSE(notes->isPermanent());
    // A text ships with the yeh as the engine reads a workflow's attributes (Arabic), the kaf as written.
    EXPECT_EQ(valuesOf(notes, 0), QStringList({"first", QString::fromUtf8("دوم"), QStringLiteral(u"\u06A9\u062A\u0627\u0628 \u064A\u06A9\u0645")}));
    EXPECT_EQ(valuesOf(notes, 1), QStringList({"1", "-2", "3"}));
    EXPECT_EQ(valuesOf(notes, 2), QStringList({"true", "false", "true"}));
    // The System.Guid field has an unknown type, so its values read as empty text, as Decimal's
    // do.
    EXPECT_EQ(valuesOf(notes, 3), QStringList({"", "", ""}));
    // The table's recorded rows length must equal the size of the rows block the generator writes
    // for the same definition.
    EXPECT_EQ(notes->dataRowLen(), writeDefaultRowsBlock(dataSourceDefinitionsFromJson(source).first()).size());

    // Each must throw: no dataSources, a definition without a name, a text in an int field, a row
    // longer than its fields, and an int in a boolean field.
    for (const char* broken : {
             R"({})",
             R"({"dataSources": [{"fields": []}]})",
             R"({"dataSources": [{"name": "A", "fields": [{"name": "n", "type": "System.Int32"}], "rows": [["x"]]}]})",
             R"({"dataSources": [{"name": "A", "fields": [{"name": "n", "type": "System.Int32"}], "rows": [[1, 2]]}]})",
             R"({"dataSources": [{"name": "A", "fields": [{"name": "b", "type": "System.Boolean"}], "rows": [[1]]}]})",
         }) {
        EXPECT_THROW(dataSourceDefinitionsFromJson(QJsonDocument::fromJson(broken).object()), std::runtime_error)
            << broken;
    }
}

TEST_F(DataSourcePersistenceTest, EveryShippedSampleDefinitionReadsCleanly)
{
    PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    // Asserting the folder is non-empty keeps the loop below from passing with nothing checked.
    ASSERT_FALSE(QDir(QStringLiteral(BRINDLE_SAMPLE_DIR)).entryList({"d*.x"}, QDir::Files).isEmpty());
    const QStringList files = QDir(QStringLiteral(BRINDLE_SAMPLE_DIR)).entryList({"d*.x"}, QDir::Files);
    for (const QString& file : files) {
        // The bare file name is found through the resources folder set above, and service id "900"
        // keeps these tables apart from the other tests' tables.
        const auto manager = MobileDataSourceProvider::createInstance(file, "900");
        EXPECT_TRUE(manager->definitionError().isNull()) << file.toStdString() << ": "
                                                         << manager->definitionError().toStdString();
        for (const NorvikDataSourcePtr& table : manager->dataSources()) {
            manager->selectDataSourceByName(nullptr, table->getName());
            // Default rows are saved only when they were read to the end.
            if (table->isPermanent()) {
                EXPECT_FALSE(stored(table->getDsName()).isNull()) << table->getDsName().toStdString();
            }
        }
    }
}
