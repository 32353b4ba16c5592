// The group buttons' pictures, as the generator ships them and the sample
// server hands them out: every title is written in one size, whether it takes
// one line or two, and a title too long for two lines stays in its picture.
#include "gen/GroupIconsGenerator.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The title is written from this row down to the one before kTitleBottom; the
// pictogram stays above it.
constexpr int kTitleTop = 72;
constexpr int kTitleBottom = 134;

QString family()
{
    return groupTitleFontFamily(QStringLiteral(BRINDLE_SAMPLE_DIR));
}

// The rows where `picture` differs from the same tile with no title.
QList<int> inkRows(const QImage& picture, const QImage& blank)
{
    QList<int> rows;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != blank.pixel(x, y)) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

bool sameRows(const QImage& a, const QImage& b, int from, int to)
{
    for (int y = from; y <= to; ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

} // namespace

// The first line of a title that wraps is drawn as the same words alone are:
// no title is shrunk to fit, so no caption is smaller than its neighbours'.
TEST(GroupPicturesTest, EveryTitleIsWrittenInOneSize)
{
    struct Case {
        QString firstLine;
        QString title;
    };
    const Case cases[] = {
        { "خدمات", "خدمات الکترونیک" },
        { "اطلاعات", "اطلاعات شهری" },
        { "کتابخانه", "کتابخانه مرکزی شهر اصفهان و تالارهای کتاب‌خوانی آن در سراسر شهر" },
    };
    for (const int position : { 0, 3 }) {
        const QImage blank = groupIcon(position, QString(), family());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.title.toStdString());
            const QImage alone = groupIcon(position, c.firstLine, family());
            const QImage wrapped = groupIcon(position, c.title, family());
            const QList<int> aloneRows = inkRows(alone, blank);
            const QList<int> wrappedRows = inkRows(wrapped, blank);
            ASSERT_FALSE(aloneRows.isEmpty());
            ASSERT_GE(aloneRows.first(), kTitleTop);
            ASSERT_GT(wrappedRows.last(), aloneRows.last()) << "the title takes a second line";
            EXPECT_TRUE(sameRows(alone, wrapped, kTitleTop, aloneRows.last()));
            EXPECT_LT(wrappedRows.last(), kTitleBottom) << "the title stays in its box";
        }
    }
}
