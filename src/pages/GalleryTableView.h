// The grid of a gallery page: a table whose rows are grid rows. A touch finds
// the item under the finger, shrinks its picture to 80 % and lets it return to
// its own size 0.2 s later; the release selects the row as any table does,
// and the page takes the item the touch found.
#pragma once

#include "pages/UITableView.h"

#include <QHash>
#include <QPointer>
#include <QSizeF>

#include <functional>

class GalleryTableView : public UITableView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "GalleryTableView";
    static constexpr double kShrink = 0.8;
    static constexpr int kRevertMilliseconds = 200;

    // Told the grid row (-1 for none) and the column (may lie past the last) of each touch.
    using TouchListener = std::function<void(int row, int column)>;

    explicit GalleryTableView(const QRectF& frame, QWidget* parent = nullptr);

    void setColumns(int columns) { m_columns = columns; }
    int columns() const { return m_columns; }
    void setTouchListener(TouchListener listener) { m_touchListener = std::move(listener); }

    UITableViewCell* selectedCell() const { return m_selectedCell; }
    UIView* selectedIcon() const { return m_selectedIcon; }
    // Puts every picture still shrunk back to its own size.
    void revertSize();

protected:
    void touchesBegan(const QPointF& point) override;

private:
    void receivedTouches(const QPointF& point);
    void shrink(UIView* icon);
    // That picture back to the size it had before its first touch.
    void revertSize(UIView* icon);

    int m_columns = 0;
    TouchListener m_touchListener;
    QPointer<UITableViewCell> m_selectedCell;
    QPointer<UIView> m_selectedIcon;
    // The size each shrunk picture had before its touch.
    QHash<UIView*, QPair<QPointer<UIView>, QSizeF>> m_savedSizes;
};
