// The supplications found by a search. A row presents the supplication for a
// search in the texts, or the translation file that matched for a search in
// the translations.
#pragma once

#include "content/BookSearchResults.h"

class SearchInSahife : public BookSearchResults {
    Q_OBJECT
public:
    SearchInSahife(const QList<BookSearch::Hit>& hits, bool translation, QObject* parent = nullptr);

protected:
    void didSelectRow(int row) override;
};
