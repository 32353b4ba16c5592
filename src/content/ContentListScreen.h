// A content screen whose controls are one table of text rows: the index and
// title lists (each row on the "menu_item.png" strip, half transparent on odd
// rows) and the result lists (one plain line per row, cut where it does not
// fit). Rows are made only for what shows, so a list of hundreds scrolls as
// lightly as a short one; a tap on a row reaches didSelectRow. A list given an
// empty-list text (the search results) shows it in place of no rows.
#pragma once

#include "content/ContentScreen.h"
#include "pages/UITableViewDataSource.h"

#include <QStringList>

class UITableView;

class ContentListScreen : public ContentScreen, public UITableViewDataSource {
    Q_OBJECT
public:
    enum class RowLook {
        // The index strip under the text.
        Strip,
        // One line on the clear row.
        Plain,
        // One line on a white row that shows its selection.
        PlainOpaque,
    };

    ~ContentListScreen() override { deleteView(); }

    UITableView* table() const { return m_table; }
    const QStringList& rows() const { return m_rows; }
    // The notice shown while the list has no rows; null for a list without one.
    UITextView* emptyLabel() const { return m_emptyLabel; }
    // The text shown instead of an empty list (set before the view is built).
    void setEmptyText(const QString& text) { m_emptyText = text; }

    // What a search result list says when nothing was found.
    static inline const QString kNothingFound = QStringLiteral("موردی یافت نشد.");

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, int row) override;
    double heightForRowAtIndexPath(UITableView* tableView, int row) override;
    void didSelectRowAtIndexPath(UITableView* tableView, int row) override;

protected:
    ContentListScreen(const QString& caption, RowLook look, QObject* parent = nullptr);

    void setRows(const QStringList& rows);
    virtual void didSelectRow(int row) = 0;
    // The row font (the book screens' text font unless a screen says otherwise)
    // and the text the strip's height is measured on.
    virtual QFont rowFont() const { return textFont(); }
    virtual QString stripMeasureText() const { return QStringLiteral("justOneLine"); }

    void buildContent(UIView* view, const QRectF& area) override;

private:
    double stripTextHeight() const;
    UITableViewCell* stripRow(int row);
    UITableViewCell* plainRow(int row);
    void showEmptyLabel();

    RowLook m_look;
    QStringList m_rows;
    UITableView* m_table = nullptr;
    QString m_emptyText;
    UITextView* m_emptyLabel = nullptr;
    mutable double m_stripTextHeight = -1;
};
