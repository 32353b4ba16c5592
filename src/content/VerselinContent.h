// The reading screen of one poem: one row per line of the poem, in file
// order. Lines are right-aligned, every third line left-aligned, each wrapped
// at words in the book text font; a row is as tall as its line needs.
// Selecting a row does nothing.
#pragma once

#include "content/ContentScreen.h"
#include "pages/UITableViewDataSource.h"

#include <QStringList>

class UITableView;

class VerselinContent : public ContentScreen, public UITableViewDataSource {
    Q_OBJECT
public:
    VerselinContent(const QString& caption, const QStringList& arrayContent, QObject* parent = nullptr);
    ~VerselinContent() override { deleteView(); }

    const QStringList& arrayContent() const { return m_arrayContent; }
    UITableView* table() const { return m_table; }
    // The alignment of row i (counting from 0).
    static Qt::Alignment alignmentOfRow(int row);

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, int row) override;
    double heightForRowAtIndexPath(UITableView* tableView, int row) override;

protected:
    void buildContent(UIView* view, const QRectF& area) override;

private:
    QStringList m_arrayContent;
    UITableView* m_table = nullptr;
};
