// The supplications found by a search, one line each. A row presents the
// supplication for a search in the texts, or the translation file that
// matched for a search in the translations.
#pragma once

#include "content/BookSearch.h"
#include "content/ContentListScreen.h"

class SearchInSahife : public ContentListScreen {
    Q_OBJECT
public:
    SearchInSahife(const QList<BookSearch::Hit>& hits, bool translation, QObject* parent = nullptr);

    const QList<BookSearch::Hit>& hits() const { return m_hits; }
    bool isTranslation() const { return m_translation; }

protected:
    void didSelectRow(int row) override;

private:
    QList<BookSearch::Hit> m_hits;
    bool m_translation;
};
