// The sermon items found by a search. A row lays the item over the list, read
// again from both of its files: the text first for a search in the texts, the
// translation first (with the text behind its button) for a search in the
// translations.
#pragma once

#include "content/BookSearchResults.h"

class SearchInNahj : public BookSearchResults {
    Q_OBJECT
public:
    SearchInNahj(const QList<BookSearch::Hit>& hits, bool translation, QObject* parent = nullptr);

protected:
    void didSelectRow(int row) override;
};
