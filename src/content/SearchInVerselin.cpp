#include "content/SearchInVerselin.h"

#include "content/VerselinContent.h"
#include "content/VerselinIndex.h"

namespace {

QStringList contents(const QList<BookSearch::Hit>& hits)
{
    QStringList rows;
    for (const BookSearch::Hit& hit : hits)
        rows.append(hit.content);
    return rows;
}

} // namespace

SearchInVerselin::SearchInVerselin(const QList<BookSearch::Hit>& hits, QObject* parent)
    : ContentListScreen(QStringLiteral("نتیجه جستجو"), RowLook::Plain, parent)
    , m_hits(hits)
{
    setRows(contents(hits));
}

void SearchInVerselin::didSelectRow(int row)
{
    const int poem = m_hits.at(row).number;
    auto* content = new VerselinContent(VerselinIndex::rowTitle(poem - 1),
        VerselinIndex::convertContentToArray(VerselinIndex::getTextContent(poem)));
    content->presentOver(this);
}
