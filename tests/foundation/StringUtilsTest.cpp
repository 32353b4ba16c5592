// The shared text helpers, unit by unit.
#include "foundation/LM.h"
#include "foundation/NullReferenceException.h"
#include "foundation/StringUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Each character of the delimiter string is its own separator, and empty runs between them are
// dropped: ",a,,b," gives just "a" and "b". An empty text gives an empty list, and an empty
// delimiter string keeps the text whole.
TEST(StringUtilsTest, SplitsAtAnyDelimiterAndDropsEmptyRuns)
{
    const struct {
        const char* text;
        const char* delimiters;
        QStringList parts;
    } cases[] = {
        { ",a,,b,", ",", { "a", "b" } },
        { "", ",", {} },
        { "a,b;c", ",;", { "a", "b", "c" } },
        { "abc", ",", { "abc" } },
        { "a;b", "", { "a;b" } },
    };
    // The text of each case goes into the failure message, so a failing row can be told apart from
    // the others.
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::Split(QString::fromUtf8(c.text), QString::fromUtf8(c.delimiters)), c.parts) << c.text;
}

// The old text is matched literally and scanned left to right without overlap. In "aaa", replacing
// "aa" with "b" consumes the first two characters, leaving "a", so the result is "ba". An empty
// old text changes nothing.
TEST(StringUtilsTest, ReplacesPlainTextInTheBuffer)
{
    const struct {
        const char* buffer;
        const char* oldText;
        const char* newText;
        const char* result;
    } cases[] = {
        { "a.b.c", ".", "-", "a-b-c" },           // a dot is a dot, not a pattern
        { "aaa", "aa", "b", "ba" },               // left to right, no overlap
        { "a*b", "*", "x", "axb" },
        { "hello", "xyz", "q", "hello" },         // nothing to replace
        { "hello", "", "q", "hello" },            // the empty text occurs nowhere
        { "علي", "ي", "ی", "علی" },
    };
    for (const auto& c : cases) {
        QString buffer = QString::fromUtf8(c.buffer);
        // The buffer is changed in place through the reference; the return value is not checked.
        StringUtils::replaceString(buffer, QString::fromUtf8(c.oldText), QString::fromUtf8(c.newText));
        EXPECT_EQ(buffer, QString::fromUtf8(c.result)) << c.buffer << " / " << c.oldText;
    }
}

// Persian and Arabic-Indic digits both become Western digits ("۱۲" and "٣٤" here). The Arabic
// forms of the two letters become their Persian forms. removeChar drops every occurrence of the
// character, including at both ends.
TEST(StringUtilsTest, ConvertsDigitsAndLetters)
{
    EXPECT_EQ(StringUtils::westernToPersianNumbers(QStringLiteral("a12")), QStringLiteral("a۱۲"));
    EXPECT_EQ(StringUtils::persianToWesternNumbers(QStringLiteral("۱۲-٣٤-56")), QStringLiteral("12-34-56"));
    EXPECT_EQ(StringUtils::arabicToPersianCharachters(QStringLiteral("كيك")), QStringLiteral("کیک"));
    EXPECT_EQ(StringUtils::removeChar(QStringLiteral("^a^b^"), QLatin1Char('^')), QStringLiteral("ab"));
}

// Everything from a '<' or '#' through the next '>' becomes spaces, so the length never changes:
// "x<b>y" stays five characters as "x   y". An unclosed "<b" is blanked to the end of the text, as
// in "a<b" giving "a  ".
TEST(StringUtilsTest, BlanksMarkupKeepingTheLength)
{
    const struct {
        const char* text;
        const char* result;
    } cases[] = {
        { "x<b>y", "x   y" },
        { "a#b>c", "a   c" },
        { "a<b", "a  " },
        { "plain", "plain" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringUtils::stripHtml(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
    // A null input comes back as an empty, non-null string.
    EXPECT_EQ(StringUtils::stripHtml(QString()), QStringLiteral(""));
}

// Digits are grouped in threes from the right with '،'. With the flag set, the rightmost separator
// becomes ',': "1234567" gives "1،234,567". For a negative amount, the sign follows the digits
// after a space: -1500 gives "1،500 -". The smallest int64 is checked only for that ending.
// isNumber accepts the grouping sign but rejects '-' and the empty text.
TEST(StringUtilsTest, GroupsMoneyFromTheRight)
{
    EXPECT_EQ(StringUtils::createMoneyFormat(QStringLiteral("1234567"), false), QStringLiteral("1،234،567"));
    EXPECT_EQ(StringUtils::createMoneyFormat(QStringLiteral("1234567"), true), QStringLiteral("1،234,567"));
    EXPECT_EQ(StringUtils::createMoneyFormat(QStringLiteral("123"), true), QStringLiteral("123"));
    EXPECT_EQ(StringUtils::getMoneyFormat(int64_t(-1500)), QStringLiteral("1،500 -"));
    EXPECT_EQ(StringUtils::getMoneyFormat(std::numeric_limits<int64_t>::min()).right(2), QStringLiteral(" -"));
    EXPECT_TRUE(StringUtils::isNumber(QStringLiteral("1،500")));
    EXPECT_FALSE(StringUtils::isNumber(QStringLiteral("-1")));
    EXPECT_FALSE(StringUtils::isNumber(QStringLiteral("")));
}

// A null string equals only another null string; it does not equal an empty one.
TEST(StringUtilsTest, ComparesUnitArraysTellingMissingFromEmpty)
{
    EXPECT_TRUE(StringUtils::areEqual(QString(), QString()));
    EXPECT_FALSE(StringUtils::areEqual(QString(), QStringLiteral("")));
    EXPECT_TRUE(StringUtils::areEqual(QStringLiteral(""), QStringLiteral("")));
    EXPECT_FALSE(StringUtils::areEqual(QStringLiteral("ab"), QStringLiteral("abc")));
}

// A null text argument raises NullReferenceException. append instead stops at the first null:
// {"a","b",null,"c"} gives "ab", and a leading null gives "".
TEST(StringUtilsTest, AMissingTextIsANullReference)
{
    QString missing;
    QString buffer = QStringLiteral("abc");
    EXPECT_THROW(StringUtils::Split(missing, QStringLiteral(",")), NullReferenceException);
    EXPECT_THROW(StringUtils::persianToWesternNumbers(missing), NullReferenceException);
    EXPECT_THROW(StringUtils::replaceString(buffer, missing, QStringLiteral("x")), NullReferenceException);
    EXPECT_EQ(StringUtils::append({ QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("c") }),
              QStringLiteral("ab"));
    EXPECT_EQ(StringUtils::append({ QString(), QStringLiteral("b") }), QStringLiteral(""));
}

} // namespace
