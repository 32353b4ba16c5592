// The catalogue's rules that need no server: which version is later, the
// notice's text, and the answers read from their bytes (the lists, the
// attributes document, the scrambled stream, the data-source definition),
// with what each refuses.
#include "portal/CatalogueReader.h"
#include "portal/NewServices.h"
#include "portal/ServiceVersion.h"

#include "gen/BinaryWriter.h"
#include "gen/DataSourceDefinitionGenerator.h"

#include <gtest/gtest.h>

namespace {

// Copies a C string's bytes up to its terminating NUL into the byte array the readers take.
QByteArray utf8(const char* text)
{
    return QByteArray(text);
}

TEST(ServiceVersionTest, PartByPartAsNumbersElseAsText)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    // Parts are split at dots and compared from the left. Numeric parts compare by value, even
    // past 64 bits, ignoring leading zeros and surrounding spaces. A missing or empty part equals
    // zero, so "1.2.0" ties "1.2" and "0" ties the empty string. Parts that are not numbers are
    // compared so that "1.2b" follows "1.2a", and "1.x" and "beta" follow the numeric versions
    // here.
    const Case cases[] = {
        { "1.10", "1.9", 1 },
        { "1.9", "1.10", -1 },
        { "1.100", "2.0", -1 },
        { "2.0", "1.100", 1 },
        { "1.2.0", "1.2", 0 },
        { "1.2.1", "1.2", 1 },
        { "01.02", "1.2", 0 },
        { "1.0", "", 1 },
        { "0", "", 0 },
        { " 1.1 ", "1.1", 0 },
        { "99999999999999999999999.1", "99999999999999999999998.9", 1 },
        { "4294967297", "1", 1 },
        { "1.2b", "1.2a", 1 },
        { "1.x", "1.2", 1 },
        { "beta", "1.0", 1 },
        { "1..2", "1.0.2", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        // compare must return exactly -1, 0 or 1, not just the sign of a difference.
        EXPECT_EQ(ServiceVersion::compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.order);
    }
}

TEST(NoticeTextTest, OneServiceByItsTitleSeveralCounted)
{
    NewServices::Comparison found;
    // The entries hold the titles the notice can name when only one service is new or only one is
    // updated.
    found.newServices = { CatalogueEntry { 7, "1.0", 3, QStringLiteral("پارک‌های شهر") },
        CatalogueEntry { 8, "1.0", 3, QStringLiteral("دوم") } };
    found.updatedServices = { CatalogueEntry { 9, "2.0", 3, QStringLiteral("اخبار شهری") },
        CatalogueEntry { 10, "2.0", 3, "b" }, CatalogueEntry { 11, "2.0", 3, "c" } };
    found.newCount = 2;
    found.updateCount = 3;
    struct Case {
        int n;
        int u;
        QString text;
    };
    // A single service of one kind, with none of the other, is named by its title. Larger counts
    // appear in Persian digits, and a kind with no services drops its clause. No services at all
    // give an empty text.
    const Case cases[] = {
        { 1, 0, QStringLiteral("ماژول جدید: پارک‌های شهر") },
        { 0, 1, QStringLiteral("ماژول جهت به‌روزرسانی: اخبار شهری") },
        { 1, 1, QStringLiteral("۱ ماژول جدید و ۳ ماژول قابل به‌روز شدن موجود می‌باشد.") },
        { 2, 3, QStringLiteral("۲ ماژول جدید و ۳ ماژول قابل به‌روز شدن موجود می‌باشد.") },
        { 12, 0, QStringLiteral("۱۲ ماژول جدید موجود می‌باشد.") },
        { 0, 3, QStringLiteral("۳ ماژول قابل به‌روز شدن موجود می‌باشد.") },
        { 0, 0, QStringLiteral("") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " new, " << c.u << " updated");
        EXPECT_EQ(NewServices::notificationText(c.n, c.u, found), c.text);
    }
}

TEST(NoticeTextTest, RowTextsAndTheKernelMark)
{
    // rowText writes a marker for updated or new, then the title, " - " and the version. A leading
    // "+ " marks kernel 4 and kUnknownKernel, but not kernels 2 or 3.
    EXPECT_EQ(NewServices::rowText(CatalogueEntry { 1, "1.1", 3, "News" }, true), QStringLiteral("(به‌روز شده) News - 1.1"));
    EXPECT_EQ(NewServices::rowText(CatalogueEntry { 1, "1.0", 2, "Parks" }, false), QStringLiteral("(جديد) Parks - 1.0"));
    EXPECT_EQ(NewServices::rowText(CatalogueEntry { 1, "1.0", 4, "Parks" }, false), QStringLiteral("+ (جديد) Parks - 1.0"));
    EXPECT_EQ(NewServices::rowText(CatalogueEntry { 1, "1.0", CatalogueEntry::kUnknownKernel, "P" }, false),
        QStringLiteral("+ (جديد) P - 1.0"));
}

TEST(CatalogueReaderTest, ServiceListEntriesInOrder)
{
    // Each child of the root is taken as an entry, whatever its name and in any field order, and
    // the prolog's utf-16 declaration is accepted over UTF-8 bytes. Of two ids the first wins.
    // runningKernel is kUnknownKernel when absent, its leading digits when text follows them, and
    // 0 when it starts with none.
    const auto entries = CatalogueReader::serviceList(utf8(
        "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<Services>\n"
        "  <Service><id>12</id><version>1.2</version><runningKernel>3</runningKernel>"
        "<description>\xD9\xBE\xD8\xA7\xD8\xB1\xDA\xA9\xE2\x80\x8C\xD9\x87\xD8\xA7\xDB\x8C</description></Service>\n"
        "  <anything><description>B</description><version>2</version><id>7</id><id>8</id></anything>\n"
        "  <Service><id>9</id><version>1</version><runningKernel>4x</runningKernel><description>C</description></Service>\n"
        "  <Service><id>10</id><version>1</version><runningKernel>x</runningKernel><description>D</description></Service>\n"
        "</Services>"));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 4);
    EXPECT_EQ(entries->at(0).id, 12);
    EXPECT_EQ(entries->at(0).version, QStringLiteral("1.2"));
    EXPECT_EQ(entries->at(0).runningKernel, 3);
    // Every Persian yeh of a catalogue text is made Arabic.
    EXPECT_EQ(entries->at(0).description, QStringLiteral("پارک‌هاي"));
    EXPECT_EQ(entries->at(1).id, 7);
    EXPECT_EQ(entries->at(1).runningKernel, CatalogueEntry::kUnknownKernel);
    EXPECT_EQ(entries->at(2).runningKernel, 4);
    EXPECT_EQ(entries->at(3).runningKernel, 0);
    // An empty root yields an empty list, not a refusal.
    EXPECT_TRUE(CatalogueReader::serviceList(utf8("<Services/>"))->isEmpty());
}

TEST(CatalogueReaderTest, RefusesWhatIsNoCatalogue)
{
    const QByteArray good = "<id>1</id><version>1.0</version><description>A</description>";
    // Each answer must make serviceList refuse the whole reply: unclosed elements, text that is
    // not XML, bytes that are not UTF-8, and any DTD even when the document is otherwise well
    // formed.
    const struct {
        const char* name;
        QByteArray answer;
    } cases[] = {
        { "not XML", "<Services><Service>" },
        { "plain text", "Service Unavailable" },
        { "not UTF-8", "<S><E><id>1</id><version>1</version><description>\xff\xfe</description></E></S>" },
        { "a DTD", "<!DOCTYPE S [<!ENTITY e \"x\">]><S><E>" + good + "</E></S>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CatalogueReader::serviceList(c.answer));
    }
}

// An entry without what the portal needs of it hides only itself.
TEST(CatalogueReaderTest, PassesOverAnEntryItCannotOffer)
{
    const QByteArray first = "<E><id>1</id><version>1.0</version><description>A</description></E>";
    const QByteArray last = "<E><id>3</id><version>2.0</version><description>C</description></E>";
    const struct {
        const char* name;
        QByteArray broken;
    } cases[] = {
        { "no version", "<E><id>2</id><description>B</description></E>" },
        { "blank version", "<E><id>2</id><version> </version><description>B</description></E>" },
        { "empty title", "<E><id>2</id><version>1</version><description></description></E>" },
        { "no title", "<E><id>2</id><version>1</version></E>" },
        { "no id", "<E><version>1</version><description>B</description></E>" },
        { "blank id", "<E><id> </id><version>1</version><description>B</description></E>" },
        { "title an element", "<E><id>2</id><version>1</version><description><b>B</b></description></E>" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The broken entry sits between two good ones, which must both survive in their order.
        const auto entries = CatalogueReader::serviceList("<S>" + first + c.broken + last + "</S>");
        ASSERT_TRUE(entries);
        QStringList offered;
        for (const CatalogueEntry& entry : *entries)
            offered << QStringLiteral("%1 %2 %3").arg(entry.id).arg(entry.version, entry.description);
        EXPECT_EQ(offered, QStringList({ "1 1.0 A", "3 2.0 C" }));
        // Alone, it leaves an empty list, not a refusal.
        const auto alone = CatalogueReader::serviceList("<S>" + c.broken + "</S>");
        ASSERT_TRUE(alone);
        EXPECT_TRUE(alone->isEmpty());
    }
}

// A list as long as a big catalogue's (200,000 entries, over 20 MB) is read
// whole, in order, with every thousandth entry lacking its version passed over
// and every Persian yeh of a title made Arabic.
TEST(CatalogueReaderTest, ALongListIsReadWhole)
{
    constexpr int kEntries = 200000;
    QByteArray list = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Services>\n";
    for (int i = 0; i < kEntries; ++i) {
        const QByteArray id = QByteArray::number(100000 + i);
        // Entries with i % 1000 == 999 get no version: 200 of the 200,000, so the reader must
        // return 199,800. Versions cycle through 1.0 to 1.6 and kernels through 0 to 4.
        const QByteArray version = i % 1000 == 999 ? QByteArray() : "<version>1." + QByteArray::number(i % 7) + "</version>";
        list += "  <Service><id>" + id + "</id>" + version + "<runningKernel>" + QByteArray::number(i % 5)
            + "</runningKernel><description>\xD8\xB3\xD8\xB1\xD9\x88\xDB\x8C\xD8\xB3 " + id + "</description></Service>\n";
    }
    list += "</Services>";
    // Guards that the built list really passes the 20 MB the test claims to read.
    ASSERT_GT(list.size(), 20 * 1000 * 1000);

    const auto entries = CatalogueReader::serviceList(list);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), kEntries - kEntries / 1000);
    int mismatches = 0;
    // next walks the returned list while i walks the generated entries, skipping the same indices
    // the reader should have dropped.
    int next = 0;
    for (int i = 0; i < kEntries; ++i) {
        if (i % 1000 == 999)
            continue;
        const CatalogueEntry& entry = entries->at(next++);
        const bool same = entry.id == 100000 + i && entry.version == QStringLiteral("1.%1").arg(i % 7)
            && entry.runningKernel == i % 5 && entry.description == QStringLiteral("سرويس %1").arg(100000 + i);
        // All mismatches are counted, but only the first three are printed, keeping a broken
        // reader from flooding the log.
        if (!same && ++mismatches <= 3)
            ADD_FAILURE() << "entry " << i << ": " << entry.id << " " << entry.version.toStdString() << " "
                          << entry.runningKernel << " " << entry.description.toStdString();
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(CatalogueReaderTest, GroupsWithTheirPictures)
{
    // The eight-byte PNG file signature, sent base64-encoded, must come back as the raw bytes.
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto groups = CatalogueReader::groups(
        "<Groups><Group><id>3</id><title>T3</title><pic>" + png.toBase64() + "</pic></Group>"
        "<Group><title>T1</title><id>1</id><pic></pic></Group><Group><id>9</id><title>T9</title></Group></Groups>");
    ASSERT_TRUE(groups);
    ASSERT_EQ(groups->size(), 3);
    EXPECT_EQ(groups->at(0)._GroupId(), 3);
    EXPECT_EQ(groups->at(0)._Title(), QStringLiteral("T3"));
    EXPECT_EQ(groups->at(0)._Base64Icon(), png);
    EXPECT_EQ(groups->at(1)._GroupId(), 1);
    EXPECT_TRUE(groups->at(1)._Base64Icon().isNull());
    EXPECT_TRUE(groups->at(2)._Base64Icon().isNull());
    // Unlike service entries, a group missing its id or title makes the whole answer refused.
    EXPECT_FALSE(CatalogueReader::groups("<Groups><Group><id>3</id></Group></Groups>"));
    EXPECT_FALSE(CatalogueReader::groups("<Groups><Group><title>x</title></Group></Groups>"));
    EXPECT_FALSE(CatalogueReader::groups("invalid"));
}

TEST(CatalogueReaderTest, AttributesMakeADownloadedRecord)
{
    // Only the first service element is read: the second, with id 5, leaves serverID at 2001.
    const auto item = CatalogueReader::serviceAttributes(utf8(
        "<ServiceInfo><Service><info>I</info><Icon>aWNvbg==</Icon><version>1.1</version>"
        "<runningKernel>3</runningKernel><id>2001</id><description>P</description><showPlace>7</showPlace>"
        "</Service><Service><id>5</id></Service></ServiceInfo>"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->serverID(), 2001);
    EXPECT_EQ(item->version(), QStringLiteral("1.1"));
    EXPECT_EQ(item->runningKernel(), QStringLiteral("3"));
    EXPECT_EQ(item->description(), QStringLiteral("P"));
    EXPECT_EQ(item->info(), QStringLiteral("I"));
    EXPECT_EQ(item->showPlace(), 7);
    EXPECT_TRUE(item->hasIcon());
    // The icon stays as its base64 text rather than being decoded, and runningKernel is kept as a
    // string.
    EXPECT_EQ(item->icon(), QStringLiteral("aWNvbg=="));
    EXPECT_EQ(item->contentType(), MobileServiceItem::SERVICE_INTERNET);

    const auto bare = CatalogueReader::serviceAttributes(utf8(
        "<r><s><version>1</version><runningKernel>3</runningKernel><id>4</id><description>D</description>"
        "<info/><Icon></Icon></s></r>"));
    // An empty Icon means no icon and a null string. An empty info element gives an empty but
    // non-null string, and a missing showPlace gives -1.
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->hasIcon());
    EXPECT_TRUE(bare->icon().isNull());
    EXPECT_EQ(bare->info(), QStringLiteral(""));
    EXPECT_FALSE(bare->info().isNull());
    EXPECT_EQ(bare->showPlace(), -1);

    // A missing version or runningKernel, an empty id, no service element, or text that is not XML
    // each refuse the answer.
    for (const char* refused : { "<r><s><runningKernel>3</runningKernel><id>4</id><description>D</description></s></r>",
             "<r><s><version>1</version><id>4</id><description>D</description></s></r>",
             "<r><s><version>1</version><runningKernel>3</runningKernel><id></id><description>D</description></s></r>",
             "<r/>", "pages" }) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(CatalogueReader::serviceAttributes(utf8(refused)));
    }
}

TEST(CatalogueReaderTest, ScrambledStreamIsExactlyItsCountOfUnits)
{
    const QString text = QStringLiteral("<pages>ی</pages>");
    // BinaryWriter::scrambled produces the stream the reader must turn back into the same text,
    // including a non-Latin letter.
    const QByteArray stream = BinaryWriter::scrambled(text);
    EXPECT_EQ(CatalogueReader::scrambledText(stream), text);
    // Stored one above at even positions, one below at odd ones: "AB" is 0x42 0x41.
    EXPECT_EQ(CatalogueReader::scrambledText(QByteArray("\x02\x00\x00\x00\x42\x00\x41\x00", 8)), QStringLiteral("AB"));
    // A stream whose count is zero and which holds no units reads as an empty string, not a
    // refusal.
    EXPECT_EQ(CatalogueReader::scrambledText(QByteArray("\x00\x00\x00\x00", 4)), QStringLiteral(""));
    // The units must match the leading four-byte count exactly. A stream short of it, a byte or a
    // unit beyond it, a negative count, a count larger than the data, or fewer than four bytes are
    // all refused.
    const struct {
        const char* name;
        QByteArray part;
    } refused[] = {
        { "cut short", stream.chopped(2) },
        { "a byte more", stream + 'x' },
        { "a unit more", stream + QByteArray(2, '\0') },
        { "negative count", QByteArray("\xff\xff\xff\xff", 4) },
        { "count past the end", QByteArray("\xff\xff\xff\x7f\x41\x00", 6) },
        { "no count", QByteArray("\x01\x00", 2) },
        { "plain text", QByteArray("invalid") },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(CatalogueReader::scrambledText(c.part));
    }
}

TEST(CatalogueReaderTest, DefinitionTextsAndDataSourceBytes)
{
    // Text ahead of the <pages> element is tolerated; unclosed markup or no markup at all is not.
    EXPECT_TRUE(CatalogueReader::isDefinitionText(QStringLiteral("\xEF\xBB\xBF junk <pages><menu id='a'/></pages>")));
    EXPECT_FALSE(CatalogueReader::isDefinitionText(QStringLiteral("<pages><menu></pages>")));
    EXPECT_FALSE(CatalogueReader::isDefinitionText(QStringLiteral("no markup")));

    DataSourceDefinition parks;
    parks.name = QStringLiteral("Parks");
    parks.fields = { { QStringLiteral("title"), QStringLiteral("System.String") } };
    parks.rows = { { QStringLiteral("باغ گل‌ها") } };
    // writeDataSourceDefinitions gives the bytes to check. An empty set of definitions is valid
    // too, while a copy cut three bytes short, no bytes, or plain text is not.
    const QByteArray bytes = writeDataSourceDefinitions({ parks });
    EXPECT_TRUE(CatalogueReader::isDataSourceDefinition(bytes));
    EXPECT_TRUE(CatalogueReader::isDataSourceDefinition(writeDataSourceDefinitions({})));
    EXPECT_FALSE(CatalogueReader::isDataSourceDefinition(bytes.chopped(3)));
    EXPECT_FALSE(CatalogueReader::isDataSourceDefinition(QByteArray()));
    EXPECT_FALSE(CatalogueReader::isDataSourceDefinition(QByteArray("invalid")));
}

} // namespace
