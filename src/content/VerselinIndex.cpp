#include "content/VerselinIndex.h"

#include "content/BookFiles.h"
#include "content/BookSearch.h"
#include "content/VerselinContent.h"
#include "content/VerselinSearcher.h"

VerselinIndex::VerselinIndex(QObject* parent)
    : ContentListScreen(QStringLiteral("دیوان غزلیات"), RowLook::Strip, parent)
{
    QStringList rows;
    rows.reserve(BookFiles::kPoemCount);
    for (int row = 0; row < BookFiles::kPoemCount; ++row)
        rows.append(rowTitle(row));
    setRows(rows);
}

QString VerselinIndex::rowTitle(int row)
{
    return QStringLiteral("غزل شماره ") + QString::number(row + 1);
}

QString VerselinIndex::getTextContent(int poem)
{
    return BookFiles::poemText(BookFiles::resource(BookFiles::poemName(poem), QStringLiteral("bin")));
}

QStringList VerselinIndex::convertContentToArray(const QString& text)
{
    return BookFiles::poemLines(text);
}

void VerselinIndex::buildContent(UIView* view, const QRectF& area)
{
    ContentListScreen::buildContent(view, area);
    addToolbarButton(QStringLiteral("جستجو"), [this] { gotoSearchPage(); });
}

void VerselinIndex::didSelectRow(int row)
{
    auto* poem = new VerselinContent(rowTitle(row), convertContentToArray(getTextContent(row + 1)));
    poem->presentOver(this);
}

void VerselinIndex::gotoSearchPage()
{
    auto* searcher = new VerselinSearcher(BookSearch::Poems);
    searcher->presentOver(this);
}
