#include "content/SearchInNahj.h"

#include "content/NahjContent.h"
#include "content/NahjIndex.h"
#include "content/NahjTitles.h"

SearchInNahj::SearchInNahj(const QList<BookSearch::Hit>& hits, bool translation, QObject* parent)
    : BookSearchResults(hits, translation, RowLook::Plain, parent)
{
}

void SearchInNahj::didSelectRow(int row)
{
    const BookSearch::Hit& hit = hits().at(row);
    const QString text = NahjTitles::mainContent(hit.category, hit.number);
    const QString translation = NahjTitles::translationContent(hit.category, hit.number);
    // The item's title, when its category's titles file names it.
    int indexRow = 0;
    while (indexRow < 4 && NahjIndex::categoryOfRow(indexRow) != hit.category)
        ++indexRow;
    const QString caption = NahjIndex::setTitles(indexRow).value(hit.number - 1);
    auto* item = isTranslation() ? new NahjContent(caption, translation, text) : new NahjContent(caption, text, translation);
    item->showOn(this);
}
