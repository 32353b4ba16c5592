#include "content/SearchInVerselin.h"

#include "content/VerselinContent.h"
#include "content/VerselinIndex.h"

SearchInVerselin::SearchInVerselin(const QList<BookSearch::Hit>& hits, QObject* parent)
    : ContentListScreen(QStringLiteral("نتیجه جستجو"), RowLook::Plain, parent)
    , m_hits(hits)
{
    setRows(BookSearch::contentsOf(hits));
}

void SearchInVerselin::didSelectRow(int row)
{
    const int poem = m_hits.at(row).number;
    auto* content = new VerselinContent(VerselinIndex::rowTitle(poem - 1),
        VerselinIndex::convertContentToArray(VerselinIndex::getTextContent(poem)));
    content->presentOver(this);
}
