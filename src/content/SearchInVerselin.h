// The poems found by a search; a row presents the poem.
#pragma once

#include "content/BookSearchResults.h"

class SearchInVerselin : public BookSearchResults {
    Q_OBJECT
public:
    explicit SearchInVerselin(const QList<BookSearch::Hit>& hits, QObject* parent = nullptr);

protected:
    void didSelectRow(int row) override;
};
