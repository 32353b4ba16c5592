#include "content/NahjIndex.h"

#include "content/BookFiles.h"
#include "content/BookSearch.h"
#include "content/NahjTitles.h"
#include "content/VerselinSearcher.h"

namespace {

const QStringList kRows = {
    QStringLiteral("خطبه‌ها"),
    QStringLiteral("نامه‌ها"),
    QStringLiteral("حکمت‌ها"),
    QStringLiteral("کلمات غریب"),
    QStringLiteral("جستجو در متن"),
    QStringLiteral("جستجو در ترجمه"),
};

} // namespace

NahjIndex::NahjIndex(QObject* parent)
    : ContentListScreen(QStringLiteral("نهج البلاغه"), RowLook::Strip, parent)
{
    setRows(kRows);
}

int NahjIndex::categoryOfRow(int row)
{
    static constexpr int kCategories[] = { 1, 3, 4, 2 };
    return row >= 0 && row < 4 ? kCategories[row] : 0;
}

QStringList NahjIndex::setTitles(int row)
{
    return readIndexFromFile(BookFiles::titlesName(categoryOfRow(row)));
}

QStringList NahjIndex::readIndexFromFile(const QString& name)
{
    return BookFiles::titles(BookFiles::resource(name, QStringLiteral("t")));
}

void NahjIndex::didSelectRow(int row)
{
    if (row == 4 || row == 5) {
        auto* searcher = new VerselinSearcher(row == 4 ? BookSearch::SermonTexts : BookSearch::SermonTranslations);
        searcher->presentOver(this);
        return;
    }
    auto* titles = new NahjTitles(kRows.at(row), setTitles(row), categoryOfRow(row));
    titles->showOn(this);
}
