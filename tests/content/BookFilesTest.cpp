// The book files read from their bytes: the poem file and its lines, the
// sermons book's titles and UTF-8 texts, the supplication files with and
// without diacritics; a missing, short or broken file reads as nothing.
#include "content/BookFiles.h"
#include "gen/BooksGenerator.h"

#include <gtest/gtest.h>

TEST(BookFilesTest, PoemFileReadsItsTextAndSplitsAtCarriageReturns)
{
    const QByteArray whole = buildPoemFile(7, QStringLiteral("a\rb\r\rc"));
    EXPECT_EQ(BookFiles::poemText(whole), QStringLiteral("a\rb\r\rc"));
    EXPECT_EQ(BookFiles::poemLines(BookFiles::poemText(whole)), (QStringList { "a", "b", "", "c" }));
    // A line feed after a carriage return stays at the start of the next line.
    EXPECT_EQ(BookFiles::poemLines(QStringLiteral("a\r\nb\r")), (QStringList { "a", "\nb", "" }));
    EXPECT_TRUE(BookFiles::poemLines(QString()).isEmpty());

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case broken[] = {
        { "missing", QByteArray() },
        { "short header", whole.left(6) },
        { "short text", whole.left(whole.size() - 1) },
        { "header only", whole.left(9) },
    };
    for (const Case& c : broken) {
        EXPECT_EQ(BookFiles::poemText(c.bytes), QString()) << c.what;
        EXPECT_FALSE(BookFiles::poemText(c.bytes).isNull()) << c.what;
        EXPECT_TRUE(BookFiles::poemLines(BookFiles::poemText(c.bytes)).isEmpty()) << c.what;
    }
}

TEST(BookFilesTest, TitlesSplitAtEveryPlusKeepingEmptyTitles)
{
    EXPECT_EQ(BookFiles::titles(QStringLiteral("خطبه ۱+خطبه ۲++خطبه ۴").toUtf8()),
        (QStringList { "خطبه ۱", "خطبه ۲", "", "خطبه ۴" }));
    EXPECT_EQ(BookFiles::titles(QByteArray("+")), (QStringList { "", "" }));
    EXPECT_TRUE(BookFiles::titles(QByteArray()).isEmpty());
    EXPECT_TRUE(BookFiles::titles(QByteArray("\xff\xfe+a")).isEmpty()) << "not UTF-8";
    EXPECT_EQ(BookFiles::utf8Text(QByteArray("\xef\xbb\xbf<a>")), QStringLiteral("<a>")) << "a byte-order mark is no text";
}

TEST(BookFilesTest, SupplicationFilesWithAndWithoutDiacritics)
{
    const QString text = QStringLiteral("بِسْمِ اللَّهِ Abcdefg #1");
    const QByteArray bytes = buildSupplicationFile(text);
    EXPECT_EQ(BookFiles::supplicationText(bytes), QStringLiteral("بِسْمِ اللَّهِ Abcdefg 1")) << "'#' is never stored text";
    EXPECT_EQ(BookFiles::supplicationTextWithoutErab(bytes), QStringLiteral("بسم الله g 1"));
    for (const QByteArray& broken : { QByteArray(), bytes.left(3), bytes.left(bytes.size() - 1) }) {
        EXPECT_EQ(BookFiles::supplicationText(broken), QString());
        EXPECT_EQ(BookFiles::supplicationTextWithoutErab(broken), QString());
    }
    EXPECT_EQ(BookFiles::supplicationName(85), QStringLiteral("85"));
    EXPECT_EQ(BookFiles::itemTextName(3, 1), QStringLiteral("2-3-1"));
    EXPECT_EQ(BookFiles::itemTranslationName(3, 1), QStringLiteral("1-3-1"));
    EXPECT_EQ(BookFiles::poemName(496), QStringLiteral("verselin496"));
}
