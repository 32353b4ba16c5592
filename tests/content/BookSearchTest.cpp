// The book search over fixture books: the range each search type scans (and
// its ends), the one normalisation of query and texts (diacritics, yeh and
// kaf, digits, the letters a reader drops), one hit per text in scan order,
// the hits cleared before each search, broken files, and a search that runs
// on the main loop and can be stopped.
#include "content/BookFiles.h"
#include "content/BookSearch.h"
#include "gen/BooksGenerator.h"
#include "platform/PlatformPaths.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Key = std::pair<int, int>;

// Reduces hits to (category, number) pairs in the order returned, so comparisons check which texts
// matched and in what scan order while ignoring the stored content.
QList<Key> keysOf(const QList<BookSearch::Hit>& hits)
{
    QList<Key> keys;
    for (const BookSearch::Hit& hit : hits)
        keys.append({ hit.category, hit.number });
    return keys;
}

} // namespace

class BookSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Points resource lookup at the temporary directory, so every file the helpers write is
        // what the searches read; TearDown undoes this because the directory is removed with the
        // fixture.
        PlatformPaths::instance().setResourcesDir(dir.path());
    }
    void TearDown() override { PlatformPaths::instance().reset(); }

    // QIODevice::WriteOnly truncates, so writing a name again replaces the earlier content. A
    // failed ASSERT here returns only from this helper, not from the test.
    void install(const QString& fileName, const QByteArray& bytes)
    {
        QFile file(dir.filePath(fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void poem(int n, const QString& text) { install(BookFiles::poemName(n) + ".bin", buildPoemFile(n, text)); }
    // A sermon item is two plain UTF-8 files, one text and one translation, so the text and
    // translation search types each have their own file.
    void item(int category, int n, const QString& text, const QString& translation)
    {
        install(BookFiles::itemTextName(category, n) + ".t", text.toUtf8());
        install(BookFiles::itemTranslationName(category, n) + ".t", translation.toUtf8());
    }
    // Named by number alone: the texts type reads files 1 to 54 and the translations type reads
    // files 85 to 138, so one helper serves both types.
    void supplicationFile(int n, const QString& text) { install(QString::number(n) + ".bin", buildSupplicationFile(text)); }

    // The whole search, as the screen runs it: started, then waited for.
    static QList<BookSearch::Hit> search(BookSearch& search, const QString& query)
    {
        // The spy exists before start, so a finished signal emitted at any point after start is
        // still counted.
        QSignalSpy finished(&search, &BookSearch::finished);
        search.start(query);
        // EXPECT rather than ASSERT because ASSERT cannot be used in a function returning a value;
        // on timeout, whatever hits exist are returned.
        EXPECT_TRUE(finished.wait(kComesWithinMs));
        return search.hits();
    }
    static QList<BookSearch::Hit> search(int type, const QString& query)
    {
        // A fresh BookSearch per call, so nothing read or found by an earlier search carries over.
        BookSearch scan(type);
        return search(scan, query);
    }

    QTemporaryDir dir;
};

TEST_F(BookSearchTest, EachTypeScansItsRangeToBothEnds)
{
    const QString word = QStringLiteral("نشان");
    // Poem 2 holds another word, so the expected hits 1 and 496 show the scan passes a
    // non-matching text and reaches the last poem.
    for (int n : { 1, 2, 496 })
        poem(n, n == 2 ? QStringLiteral("دیگر") : word);
    // Items just past each category's last are never scanned.
    for (const Key& key : QList<Key> { { 1, 1 }, { 1, 241 }, { 1, 242 }, { 2, 9 }, { 2, 10 }, { 3, 79 }, { 3, 80 }, { 4, 480 }, { 4, 481 } })
        item(key.first, key.second, word, word);
    // Translations are files 85 to 138; 84 and 139 lie outside the book.
    for (int n : { 1, 54, 55, 84, 85, 138, 139 })
        supplicationFile(n, word);

    struct Case {
        int type;
        QList<Key> hits;
    };
    // One list serves both sermon types because each scans the same four category ranges; the last
    // items are 241, 9, 79 and 480.
    const QList<Key> sermons { { 1, 1 }, { 1, 241 }, { 2, 9 }, { 3, 79 }, { 4, 480 } };
    // Supplication translation files 85 and 138 come back as numbers 1 and 54 (85 - 84 = 1, 138 -
    // 84 = 54), which is why both supplication types expect the same keys. Files 55 and 84 hold
    // the word but fall in neither range.
    const Case cases[] = {
        { BookSearch::Poems, { { 0, 1 }, { 0, 496 } } },
        { BookSearch::SermonTexts, sermons },
        { BookSearch::SermonTranslations, sermons },
        { BookSearch::SupplicationTranslations, { { 0, 1 }, { 0, 54 } } },
        { BookSearch::SupplicationTexts, { { 0, 1 }, { 0, 54 } } },
    };
    // The streamed type names the failing case, since the loop shares one line.
    for (const Case& c : cases)
        EXPECT_EQ(keysOf(search(c.type, word)), c.hits) << "type " << c.type;
}

TEST_F(BookSearchTest, QueryAndTextsMeetInOneForm)
{
    struct Case {
        const char* what;
        int type;
        const char* text;
        const char* query;
        bool found;
    };
    const Case cases[] = {
        { "Arabic kaf and yeh in the text", BookSearch::Poems, "كتاب يار", "کتاب یار", true },
        { "Arabic kaf and yeh in the query", BookSearch::Poems, "کتاب یار", "كتاب يار", true },
        { "alef maksura", BookSearch::Poems, "موسى", "موسی", true },
        { "diacritics in the text", BookSearch::SermonTexts, "الْعِلْمُ خَيْرٌ", "العلم خير", true },
        { "diacritics in the query", BookSearch::SermonTexts, "العلم خير", "الْعِلْمُ", true },
        { "other diacritics", BookSearch::SermonTexts, "الْعِلْمُ", "العَلْمَ", true },
        { "superscript alef", BookSearch::SermonTexts, "الرَّحْمٰن", "الرحمن", true },
        { "Persian digits in the query", BookSearch::SermonTranslations, "سال 1403", "۱۴۰۳", true },
        { "Arabic-Indic digits in the text", BookSearch::SupplicationTexts, "سنة ١٤٠٣", "1403", true },
        { "another number", BookSearch::SermonTranslations, "سال 1403", "۱۴۰۲", false },
        { "letters the reader drops", BookSearch::SermonTranslations, "cafe Hafez", "Hafez", true },
        { "the same letters kept", BookSearch::SermonTexts, "cafe Hafez", "Hz", false },
        { "either case dropped", BookSearch::SupplicationTranslations, "Gold", "GolD", true },
        { "case still counts", BookSearch::SupplicationTranslations, "Gold", "GOLD", false },
        { "nothing but diacritics", BookSearch::SermonTexts, "الْعِلْمُ", "ُ", false },
        { "empty query", BookSearch::Poems, "غزل", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf8(c.text);
        poem(1, text);
        // The same text is written to every type's first file (poem 1, item 1-1, supplication
        // files 1 and 85), so whichever type the case searches finds it there.
        item(1, 1, text, text);
        supplicationFile(1, text);
        supplicationFile(85, text);
        // Expecting exactly 1 also checks that a text matching in several places still gives a
        // single hit.
        EXPECT_EQ(search(c.type, QString::fromUtf8(c.query)).size(), c.found ? 1 : 0);
    }
}

// The matcher looks at eight places a step: every place and every length,
// against Qt's own substring test, over a three-letter alphabet that makes
// near misses (first and last unit right, middle wrong) common.
TEST(BookSearchTextTest, ContainsAgreesWithAPlainSubstringTest)
{
    const QString alphabet = QStringLiteral("یاك");
    quint32 seed = 7;
    // A fixed seed makes the texts identical on every run; (seed >> 16) % 3 yields an index 0 to 2
    // into the alphabet.
    auto next = [&] { seed = seed * 1103515245u + 12345u; return (seed >> 16) % 3; };
    // Lengths 0 to 40 include texts shorter than one eight-unit step, exactly one step, and
    // several steps with a remainder.
    for (int length = 0; length <= 40; ++length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet.at(next());
        for (int size = 1; size <= 6; ++size) {
            // from + size <= length keeps each needle inside the text; at length 0 no needle is
            // taken.
            for (int from = 0; from + size <= length; ++from) {
                const QString present = text.mid(from, size);
                EXPECT_TRUE(BookSearchText::contains(text, present)) << length << " " << from << " " << size;
                QString changed = present;
                // size / 2 picks the middle unit: with size 1 the whole needle becomes 'x', with
                // size 4 index 2 does. Since 'x' never occurs in the text, Qt answers false, and
                // the check catches a matcher that accepts a near miss.
                changed[size / 2] = QChar(u'x');
                EXPECT_EQ(BookSearchText::contains(text, changed), text.contains(changed));
            }
        }
        // An empty needle never matches, in line with the empty-query case above.
        EXPECT_FALSE(BookSearchText::contains(text, QString()));
        // A needle one unit longer than the text can never fit.
        EXPECT_FALSE(BookSearchText::contains(text, text + QStringLiteral("ی")));
    }
}

TEST_F(BookSearchTest, OneHitPerTextHoldingTheTextAsScanned)
{
    // Three occurrences of the word in one poem must still give one hit, and the content keeps the
    // carriage return.
    poem(3, QStringLiteral("یار یار\rیار"));
    item(4, 2, QStringLiteral("قَالَ"), QStringLiteral("فرمودَ: abc یار ABC"));
    supplicationFile(90, QStringLiteral("دُعَاءٌ یار Cd"));

    const auto poems = search(BookSearch::Poems, QStringLiteral("یار"));
    ASSERT_EQ(poems.size(), 1);
    EXPECT_EQ(poems[0].content, QStringLiteral("یار یار\rیار"));
    const auto translations = search(BookSearch::SermonTranslations, QStringLiteral("یار"));
    ASSERT_EQ(translations.size(), 1);
    // The expected content shows what is kept as scanned: the diacritic and the lowercase 'abc'
    // are gone, while the colon, both spaces and 'ABC' remain.
    EXPECT_EQ(translations[0].content, QStringLiteral("فرمود:  یار ABC"));
    const auto supplications = search(BookSearch::SupplicationTranslations, QStringLiteral("یار"));
    ASSERT_EQ(supplications.size(), 1);
    // File 90 reports number 6 (90 - 84), the same offset as in the range test.
    EXPECT_EQ(supplications[0].number, 6);
    EXPECT_EQ(supplications[0].content, QStringLiteral("دعاء یار "));
}

TEST_F(BookSearchTest, EachSearchStartsFromNoHits)
{
    poem(1, QStringLiteral("گل"));
    poem(2, QStringLiteral("بلبل"));
    BookSearch scan(BookSearch::Poems);
    // Reusing one BookSearch: each expected list holds only that query's hit, so the earlier hits
    // must have been cleared.
    EXPECT_EQ(keysOf(search(scan, QStringLiteral("گل"))), (QList<Key> { { 0, 1 } }));
    EXPECT_EQ(keysOf(search(scan, QStringLiteral("بلبل"))), (QList<Key> { { 0, 2 } }));
    EXPECT_TRUE(search(scan, QStringLiteral("سرو")).isEmpty());
    // The texts were read by the first search; the next ones only compare.
    EXPECT_EQ(scan.textsRead(), scan.rangeSize());
}

TEST_F(BookSearchTest, BrokenFilesGiveNoHit)
{
    const QString word = QStringLiteral("نشان");
    const QByteArray whole = buildPoemFile(1, word);
    // One poem is cut by its last byte and another is left with five bytes; both must give no hit,
    // while intact poem 3 is still found after them.
    install(QStringLiteral("verselin1.bin"), whole.left(whole.size() - 1));
    install(QStringLiteral("verselin2.bin"), whole.left(5));
    poem(3, word);
    // A leading 0xff byte is not valid UTF-8, so this item yields no hit while its intact
    // neighbour 2 does.
    install(QStringLiteral("2-1-1.t"), QByteArray("\xff") + word.toUtf8());
    install(QStringLiteral("2-1-2.t"), word.toUtf8());
    // The supplication file is cut to six bytes, which must give no hit without stopping the scan
    // before file 2.
    install(QStringLiteral("1.bin"), buildSupplicationFile(word).left(6));
    supplicationFile(2, word);
    EXPECT_EQ(keysOf(search(BookSearch::Poems, word)), (QList<Key> { { 0, 3 } }));
    EXPECT_EQ(keysOf(search(BookSearch::SermonTexts, word)), (QList<Key> { { 1, 2 } }));
    EXPECT_EQ(keysOf(search(BookSearch::SupplicationTexts, word)), (QList<Key> { { 0, 2 } }));
}

TEST_F(BookSearchTest, RunsOnTheLoopAndStops)
{
    poem(1, QStringLiteral("گل"));
    BookSearch scan(BookSearch::Poems);
    QSignalSpy finished(&scan, &BookSearch::finished);
    scan.start(QStringLiteral("گل"));
    // Nothing is read before the loop runs.
    EXPECT_TRUE(scan.isRunning());
    // start only queues the work: nothing is read and nothing has finished until the event loop
    // runs.
    EXPECT_EQ(scan.textsRead(), 0);
    EXPECT_EQ(finished.count(), 0);
    scan.cancel();
    QCoreApplication::processEvents();
    // Two passes give any queued step a chance to run; after cancel none emits finished and the
    // search is no longer running.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(scan.isRunning());

    // A search started over one under way replaces it.
    scan.start(QStringLiteral("سرو"));
    // The second start replaces the first: finished comes once, and the hits are those for this
    // query, not the one started just before.
    scan.start(QStringLiteral("گل"));
    ASSERT_TRUE(finished.wait(kComesWithinMs));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(keysOf(scan.hits()), (QList<Key> { { 0, 1 } }));
}
