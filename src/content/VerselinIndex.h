// The index of the poems book: 496 rows, "غزل شماره " and the poem's number.
// A row opens the poem's reading screen; the search button opens the poem
// search; back closes the book.
#pragma once

#include "content/ContentListScreen.h"

class VerselinIndex : public ContentListScreen {
    Q_OBJECT
public:
    explicit VerselinIndex(QObject* parent = nullptr);

    // The poem's text as its file holds it; empty when the file is missing or short.
    static QString getTextContent(int poem);
    // The text split at every carriage return.
    static QStringList convertContentToArray(const QString& text);
    static QString rowTitle(int row);

    void gotoSearchPage();

protected:
    void buildContent(UIView* view, const QRectF& area) override;
    void didSelectRow(int row) override;
};
