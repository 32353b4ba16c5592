#include "content/BookSearchResults.h"

BookSearchResults::BookSearchResults(const QList<BookSearch::Hit>& hits, bool translation, RowLook look,
    QObject* parent)
    : ContentListScreen(QStringLiteral("نتیجه جستجو"), look, parent)
    , m_hits(hits)
    , m_translation(translation)
{
    setRows(BookSearch::contentsOf(hits));
    setEmptyText(kNothingFound);
}
