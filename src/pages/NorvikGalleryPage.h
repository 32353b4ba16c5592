// The gallery page: the rows of a data source as a grid of pictures with
// captions, a fixed number per grid row. A touch on a picture shrinks it
// briefly, records the item's id, caption and picture, and runs the page's
// submit command; the workflow reads them back, the picture as Base64 PNG.
// A touch on an empty slot or past the last column selects nothing. What was
// touched and chosen belongs to this page alone.
#pragma once

#include "pages/GalleryTableView.h"
#include "pages/Portlet2.h"
#include "toolkit/GalleryViewItem.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

class NorvikGalleryPage : public Portlet2, public UITableViewDataSource {
    Q_OBJECT
public:
    static constexpr double kNominalRowHeight = 110;
    static constexpr int kCaptionFontSize = 12;

    explicit NorvikGalleryPage(NorvikPageHolderBase* holder);

    void commandAction(const CommandPtr& command) override { runHolderCommand(command); }
    // "listviewGetSelectedId", "listviewGetSelectedImage", "listviewGetSelectedTitle"; every answer is NO.
    bool runPageCommand(NorvikCommandRunner& runner, const QString& name, const NorvikScopePtr& scope) override;

    // The items of the page's data source; sets columnsNumbers. Raises when
    // the page names no data source or an id is no integer.
    QList<GalleryViewItemPtr> androidInitListviewItems();

    int getSelectedId() const { return m_androidItemIds; }
    const QString& getSelectedTitle() const { return m_androidSelectedTitle; }
    // The chosen item's picture as Base64 PNG; the empty text when it had none or nothing was chosen.
    QString getSelectedImage() const;
    const QList<GalleryViewItemPtr>& listItems() const { return m_listItems; }
    void setListItems(const QList<GalleryViewItemPtr>& items) { m_listItems = items; }
    int columnsNumbers() const { return m_columnsNumbers; }
    void setColumnsNumbers(int columns) { m_columnsNumbers = columns; }
    GalleryTableView* tv() const { return m_tv; }
    // The item the last touch found; -1 when it found none.
    int newRow() const { return m_newRow; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, int row) override;
    double heightForRowAtIndexPath(UITableView* tableView, int row) override;
    void didSelectRowAtIndexPath(UITableView* tableView, int row) override;

protected:
    void viewDidLoad() override;

private:
    void initListView();
    void touched(int row, int column);

    QPointer<GalleryTableView> m_tv;
    QList<GalleryViewItemPtr> m_listItems;
    int m_columnsNumbers = -1;
    int m_newRow = -1;
    QImage m_selectedImage;
    QString m_androidSelectedTitle { QStringLiteral("") };
    int m_androidItemIds = 0;
};
