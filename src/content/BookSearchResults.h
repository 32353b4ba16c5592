// The items a book's search found, one line each under "نتیجه جستجو", or the
// notice that nothing was found; each book's results screen says what a row opens.
#pragma once

#include "content/BookSearch.h"
#include "content/ContentListScreen.h"

class BookSearchResults : public ContentListScreen {
    Q_OBJECT
public:
    const QList<BookSearch::Hit>& hits() const { return m_hits; }
    // Whether the hits were found in the translations rather than the texts.
    bool isTranslation() const { return m_translation; }

protected:
    BookSearchResults(const QList<BookSearch::Hit>& hits, bool translation, RowLook look, QObject* parent);

private:
    QList<BookSearch::Hit> m_hits;
    bool m_translation;
};
