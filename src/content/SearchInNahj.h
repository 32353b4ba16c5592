// The sermon items found by a search, one line each. A row lays the item over
// the list, read again from both of its files: the text first for a search in
// the texts, the translation first (with the text behind its button) for a
// search in the translations.
#pragma once

#include "content/BookSearch.h"
#include "content/ContentListScreen.h"

class SearchInNahj : public ContentListScreen {
    Q_OBJECT
public:
    SearchInNahj(const QList<BookSearch::Hit>& hits, bool translation, QObject* parent = nullptr);

    const QList<BookSearch::Hit>& hits() const { return m_hits; }
    bool isTranslation() const { return m_translation; }

protected:
    void didSelectRow(int row) override;

private:
    QList<BookSearch::Hit> m_hits;
    bool m_translation;
};
