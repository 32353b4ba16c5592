// The poems found by a search, one line each; a row presents the poem.
#pragma once

#include "content/BookSearch.h"
#include "content/ContentListScreen.h"

class SearchInVerselin : public ContentListScreen {
    Q_OBJECT
public:
    explicit SearchInVerselin(const QList<BookSearch::Hit>& hits, QObject* parent = nullptr);

    const QList<BookSearch::Hit>& hits() const { return m_hits; }

protected:
    void didSelectRow(int row) override;

private:
    QList<BookSearch::Hit> m_hits;
};
