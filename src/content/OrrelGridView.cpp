#include "content/OrrelGridView.h"

#include "content/OrrelBundle.h"
#include "content/OrrelLogic.h"
#include "content/OrrelMonthView.h"
#include "content/OrrelTileView.h"
#include "content/OrrelViewDelegate.h"
#include "foundation/ZeltoUtils.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {

constexpr double kIpadGridWidth = 763;
const QColor kBottomLine = QColor::fromRgbF(0.63, 0.65, 0.68, 1);

void setAlpha(QWidget* view, double alpha)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

} // namespace

OrrelGridView::OrrelGridView(const QRectF& frame, OrrelLogic* logic, OrrelViewDelegate* delegate, QWidget* parent)
    : UIView(kKind, parent)
    , m_logic(logic)
    , m_delegate(delegate)
{
    const double width = ZeltoUtils::isIpad() ? kIpadGridWidth : OrrelMonthView::kColumns * OrrelTileView::tileSize().width();
    setFrame(QRectF(frame.x(), frame.y(), width, frame.height()));
    // The months slide in from outside the grid; only what lies inside shows.
    setAttribute(Qt::WA_NoSystemBackground);
    const QRectF monthFrame(0, 0, width, frame.height());
    m_backMonthView = new OrrelMonthView(monthFrame, this);
    m_backMonthView->hide();
    m_frontMonthView = new OrrelMonthView(monthFrame, this);
    jumpToSelectedMonth();
}

OrrelGridView::~OrrelGridView()
{
    if (m_animation)
        m_animation->stop();
}

void OrrelGridView::slide(Direction direction)
{
    if (!m_logic)
        return;
    // A slide asked for while another runs starts from where that one ends.
    if (m_animation)
        m_animation->setCurrentTime(m_animation->duration());
    m_transitioning = true;
    m_backMonthView->showDates(m_logic->daysInSelectedMonth(), m_logic->daysInFinalWeekOfPreviousMonth(),
        m_logic->daysInFirstWeekOfFollowingMonth());

    const double tileHeight = OrrelTileView::tileSize().height();
    bool keepOneRow = false;
    if (direction == Direction::Previous)
        keepOneRow = !m_logic->daysInFirstWeekOfFollowingMonth().isEmpty();
    else if (direction == Direction::Following)
        keepOneRow = !m_logic->daysInFinalWeekOfPreviousMonth().isEmpty();
    const double weeks = m_backMonthView->numWeeks();
    double backTop = 0;
    if (direction == Direction::Previous)
        backTop = -(keepOneRow ? weeks - 1 : weeks) * tileHeight;
    else if (direction == Direction::Following)
        backTop = m_frontMonthView->bottom() - (keepOneRow ? tileHeight : 0);
    m_backMonthView->setTop(backTop);
    m_backMonthView->show();

    OrrelMonthView* leaving = m_frontMonthView;
    OrrelMonthView* arriving = m_backMonthView;
    const double leavingTop = leaving->top();
    const double startHeight = frameHeight();
    const double endHeight = arriving->frameHeight();
    // The two views change roles now; the picture catches up over the slide.
    m_frontMonthView = arriving;
    m_backMonthView = leaving;
    arriving->raise();

    if (direction == Direction::Jump) {
        arriving->setTop(0);
        leaving->setTop(-backTop);
        setHeight(endHeight);
        finishSlide();
    } else {
        auto* animation = new QVariantAnimation(this);
        animation->setDuration(kSlideMilliseconds);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        connect(animation, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& value) {
            const double t = value.toDouble();
            leaving->setTop(leavingTop + (-backTop - leavingTop) * t);
            arriving->setTop(backTop * (1 - t));
            setAlpha(leaving, 1 - t);
            setAlpha(arriving, t);
            setHeight(startHeight + (endHeight - startHeight) * t);
        });
        connect(animation, &QVariantAnimation::finished, this, &OrrelGridView::finishSlide);
        m_animation = animation;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    setSelectedTile(m_frontMonthView->firstTileOfMonth());
}

void OrrelGridView::finishSlide()
{
    m_transitioning = false;
    m_backMonthView->hide();
    m_frontMonthView->setGraphicsEffect(nullptr);
    m_backMonthView->setGraphicsEffect(nullptr);
}

void OrrelGridView::selectDate(const OrrelDate& date)
{
    if (OrrelTileView* tile = m_frontMonthView->tileForDate(date))
        setSelectedTile(tile);
}

std::optional<OrrelDate> OrrelGridView::selectedDate() const
{
    return m_selectedTile ? m_selectedTile->date() : std::nullopt;
}

void OrrelGridView::markTilesForDates(const QList<OrrelDate>& dates)
{
    m_frontMonthView->markTilesForDates(dates);
}

void OrrelGridView::markTilesForVacationDates(const QList<OrrelDate>& dates)
{
    m_frontMonthView->markTilesForVacationDates(dates);
}

void OrrelGridView::setSelectedTile(OrrelTileView* tile)
{
    if (m_selectedTile == tile)
        return;
    if (m_selectedTile)
        m_selectedTile->setSelected(false);
    m_selectedTile = tile;
    if (!tile)
        return;
    tile->setSelected(true);
    if (m_delegate && tile->date())
        m_delegate->didSelectDate(*tile->date());
}

void OrrelGridView::setHighlightedTile(OrrelTileView* tile)
{
    if (m_highlightedTile == tile)
        return;
    if (m_highlightedTile)
        m_highlightedTile->setHighlighted(false);
    m_highlightedTile = tile;
    if (tile)
        tile->setHighlighted(true);
}

void OrrelGridView::sizeToFit()
{
    setHeight(m_frontMonthView->frameHeight());
}

OrrelTileView* OrrelGridView::tileAt(const QPointF& point) const
{
    // A finger that left the grid touches nothing: the month view's rows below
    // the grid's height are out of sight and hold days of an earlier month.
    if (!QRectF(rect()).contains(point))
        return nullptr;
    const QPointF inMonth = point - m_frontMonthView->frame().topLeft();
    for (OrrelTileView* tile : m_frontMonthView->tiles()) {
        if (tile->date() && tile->frame().contains(inMonth))
            return tile;
    }
    return nullptr;
}

void OrrelGridView::touchAt(const QPointF& point)
{
    OrrelTileView* tile = tileAt(point);
    if (!tile)
        return;
    if (tile->belongsToAdjacentMonth()) {
        setHighlightedTile(tile);
        return;
    }
    setHighlightedTile(nullptr);
    setSelectedTile(tile);
}

void OrrelGridView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        touchAt(event->position());
}

void OrrelGridView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (event->buttons() & Qt::LeftButton)
        touchAt(event->position());
}

void OrrelGridView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    OrrelTileView* tile = tileAt(event->position());
    if (tile && tile->belongsToAdjacentMonth() && m_logic && m_delegate) {
        // The month of a neighbouring day: later than the selected month's first day is the following one.
        const OrrelDate date = *tile->date();
        if (date.compare(OrrelDate::dateFromNSDate(m_logic->baseDate())) > 0)
            m_delegate->showFollowingMonth();
        else
            m_delegate->showPreviousMonth();
        selectDate(date);
    } else if (tile) {
        setSelectedTile(tile);
    }
    setHighlightedTile(nullptr);
}

void OrrelGridView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage background = OrrelBundle::image(QStringLiteral("orrel_grid_background.png"));
    if (!background.isNull())
        painter.drawImage(rect(), background);
    painter.fillRect(QRectF(0, frameHeight() - 1, frameWidth(), 1), kBottomLine);
}
