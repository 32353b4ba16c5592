#pragma once
// The month grid: the month on screen and a second month view that slides in
// from above (the previous month) or below (the following one) in half a
// second, fading the old month out. The row both months share stays in place.
// A tap selects a day; a tap on a neighbouring month's day moves to that month
// and selects the day there. While a slide runs the grid is "transitioning".

#include "content/OrrelDate.h"
#include "content/OrrelTileView.h"
#include "platform/UIView.h"

#include <QList>
#include <QPointer>

#include <optional>

class OrrelLogic;
class OrrelMonthView;
class OrrelViewDelegate;
class QVariantAnimation;

class OrrelGridView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "OrrelGridView";
    static constexpr int kSlideMilliseconds = 500;
    enum class Direction { Jump = 0, Following = 1, Previous = 2 };

    OrrelGridView(const QRectF& frame, OrrelLogic* logic, OrrelViewDelegate* delegate, QWidget* parent = nullptr);
    ~OrrelGridView() override;

    void slideUp() { slide(Direction::Following); }
    void slideDown() { slide(Direction::Previous); }
    void jumpToSelectedMonth() { slide(Direction::Jump); }
    bool isTransitioning() const { return m_transitioning; }

    void selectDate(const OrrelDate& date);
    std::optional<OrrelDate> selectedDate() const;
    void markTilesForDates(const QList<OrrelDate>& dates);
    void markTilesForVacationDates(const QList<OrrelDate>& dates);
    void setSelectedTile(OrrelTileView* tile);
    void setHighlightedTile(OrrelTileView* tile);
    // The grid's height becomes the front month's.
    void sizeToFit();

    OrrelMonthView* frontMonthView() const { return m_frontMonthView; }
    OrrelMonthView* backMonthView() const { return m_backMonthView; }
    OrrelTileView* selectedTile() const { return m_selectedTile; }
    OrrelTileView* highlightedTile() const { return m_highlightedTile; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void slide(Direction direction);
    void finishSlide();
    OrrelTileView* tileAt(const QPointF& point) const;
    void touchAt(const QPointF& point);

    QPointer<OrrelLogic> m_logic;
    OrrelViewDelegate* m_delegate = nullptr;
    OrrelMonthView* m_frontMonthView = nullptr;
    OrrelMonthView* m_backMonthView = nullptr;
    QPointer<OrrelTileView> m_selectedTile;
    QPointer<OrrelTileView> m_highlightedTile;
    QPointer<QVariantAnimation> m_animation;
    bool m_transitioning = false;
};
