#include "content/SearchInVerselin.h"

#include "content/VerselinContent.h"
#include "content/VerselinIndex.h"

SearchInVerselin::SearchInVerselin(const QList<BookSearch::Hit>& hits, QObject* parent)
    : BookSearchResults(hits, false, RowLook::Plain, parent)
{
}

void SearchInVerselin::didSelectRow(int row)
{
    const int poem = hits().at(row).number;
    auto* content = new VerselinContent(VerselinIndex::rowTitle(poem - 1),
        VerselinIndex::convertContentToArray(VerselinIndex::getTextContent(poem)));
    content->presentOver(this);
}
