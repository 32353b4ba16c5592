#include "content/SearchInSahife.h"

#include "content/BookFiles.h"
#include "content/SahifeContent.h"
#include "content/SahifeSearchedContent.h"

SearchInSahife::SearchInSahife(const QList<BookSearch::Hit>& hits, bool translation, QObject* parent)
    : BookSearchResults(hits, translation, RowLook::PlainOpaque, parent)
{
}

void SearchInSahife::didSelectRow(int row)
{
    const int pos = hits().at(row).number;
    ContentScreen* shown = nullptr;
    if (isTranslation())
        shown = new SahifeSearchedContent(pos + BookFiles::kTranslationOffset);
    else
        shown = new SahifeContent(pos);
    shown->presentOver(this);
}
