// The index of the supplications book: the 54 supplications, each row its
// number in Persian digits, " - " and its title. A row presents the
// supplication; the two search buttons search the translations or the texts.
#pragma once

#include "content/ContentListScreen.h"

class SahifeBook : public ContentListScreen {
    Q_OBJECT
public:
    explicit SahifeBook(QObject* parent = nullptr);

    // The 54 titles, in order.
    static const QStringList& titles();
    // The title of supplication n (1..54), without its number; empty for another n.
    static QString titleOf(int supplication);

    void gotoSearchPage();
    void gotoSearchPageMatn();

protected:
    void buildContent(UIView* view, const QRectF& area) override;
    void didSelectRow(int row) override;
};
