#include "platform/PickerView.h"

#include "platform/AppColors.h"
#include "platform/PersianFonts.h"
#include "platform/PickerViewDelegate.h"
#include "platform/TouchDragScroller.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

PickerView::PickerView(std::string_view kind, QWidget* parent)
    : UIView(kind, parent)
{
    // Whatever frame it is given, the wheel stays as tall as the platform draws it.
    setFixedHeight(kStandardHeight);
    setFocusPolicy(Qt::StrongFocus);
    // A drag on the wheel turns the wheel, not the page around it.
    TouchDragScroller::setHandlesOwnDrag(this);
    setBackgroundColor(AppColors::panel());
    // The rows are the system's texts: the app's font, at the wheel's size.
    setFont(PersianFonts::byekan(kRowHeight / 2));
}

void PickerView::setDelegate(PickerViewDelegate* delegate)
{
    m_delegate = delegate;
    reloadAllComponents();
}

void PickerView::reloadAllComponents()
{
    const int components = m_delegate ? std::max(0, m_delegate->numberOfComponentsInPickerView(this)) : 0;
    m_selected.resize(components);
    m_rowCounts.resize(components);
    m_rowHeights.resize(components);
    for (int c = 0; c < components; ++c) {
        m_rowCounts[c] = std::max(0, m_delegate->numberOfRowsInComponent(this, c));
        const double height = m_delegate->rowHeightForComponent(this, c);
        m_rowHeights[c] = height > 0 ? height : double(kRowHeight);
        m_selected[c] = clampRow(m_selected[c], c);
    }
    update();
}

int PickerView::numberOfRowsInComponent(int component) const
{
    return component >= 0 && component < m_rowCounts.size() ? m_rowCounts.at(component) : 0;
}

int PickerView::selectedRowInComponent(int component) const
{
    if (numberOfRowsInComponent(component) == 0)
        return -1;
    return m_selected.at(component);
}

int PickerView::clampRow(int row, int component) const
{
    const int rows = numberOfRowsInComponent(component);
    return rows == 0 ? 0 : std::clamp(row, 0, rows - 1);
}

void PickerView::selectRow(int row, int component, bool /*animated*/)
{
    if (component < 0 || component >= m_selected.size())
        return;
    m_selected[component] = clampRow(row, component);
    update();
}

QString PickerView::titleForRow(int row, int component) const
{
    if (!m_delegate || row < 0 || row >= numberOfRowsInComponent(component))
        return QString();
    return m_delegate->titleForRow(const_cast<PickerView*>(this), row, component);
}

double PickerView::rowHeight(int component) const
{
    return component >= 0 && component < m_rowHeights.size() ? m_rowHeights.at(component) : double(kRowHeight);
}

void PickerView::setShowsSelectionIndicator(bool shows)
{
    m_showsSelectionIndicator = shows;
    update();
}

void PickerView::userSelectRow(int row, int component)
{
    if (numberOfRowsInComponent(component) == 0)
        return;
    const int target = clampRow(row, component);
    const bool moved = target != m_selected.at(component);
    m_selected[component] = target;
    update();
    if (moved && m_delegate)
        m_delegate->didSelectRow(this, target, component);
}

QRectF PickerView::componentRect(int component) const
{
    const int count = std::max(1, numberOfComponents());
    const double w = double(width()) / count;
    return QRectF(component * w, 0, w, height());
}

int PickerView::componentAt(double x) const
{
    const int count = numberOfComponents();
    if (count == 0 || width() <= 0)
        return -1;
    return std::clamp(int(x * count / width()), 0, count - 1);
}

void PickerView::paintEvent(QPaintEvent* event)
{
    UIView::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(AppColors::tint());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int c = 0; c < numberOfComponents(); ++c)
        paintComponent(painter, c);
}

// The band under the selected row, then the rows around it, then the band's edges.
void PickerView::paintComponent(QPainter& painter, int component) const
{
    const QRectF area = componentRect(component);
    const double rowHeight = m_rowHeights.at(component);
    const QRectF band(area.x(), height() / 2.0 - rowHeight / 2.0, area.width(), rowHeight);
    if (m_showsSelectionIndicator)
        painter.fillRect(band, AppColors::selection());
    const double offset = component == m_dragComponent ? m_dragOffset : 0.0;
    const double centre = height() / 2.0 + offset;
    const int selected = m_selected.at(component);
    const int reach = int(height() / rowHeight / 2) + 2;
    painter.save();
    painter.setClipRect(area);
    painter.setFont(font());
    for (int row = selected - reach; row <= selected + reach; ++row) {
        if (row < 0 || row >= numberOfRowsInComponent(component))
            continue;
        const QRectF cell(area.x(), centre + (row - selected) * rowHeight - rowHeight / 2.0, area.width(), rowHeight);
        QColor ink = AppColors::text();
        if (row != selected)
            ink.setAlpha(150);
        painter.setPen(ink);
        painter.drawText(cell, Qt::AlignCenter, titleForRow(row, component));
    }
    if (component > 0) {
        painter.setPen(QColor(0xc8, 0xc8, 0xc8));
        painter.drawLine(area.topLeft(), area.bottomLeft());
    }
    if (m_showsSelectionIndicator) {
        painter.setPen(AppColors::tint());
        painter.drawLine(band.topLeft(), band.topRight());
        painter.drawLine(band.bottomLeft(), band.bottomRight());
    }
    painter.restore();
}

void PickerView::mousePressEvent(QMouseEvent* event)
{
    m_dragComponent = componentAt(event->position().x());
    m_dragStartY = event->position().y();
    m_dragOffset = 0;
    m_dragMoved = false;
    if (m_dragComponent >= 0)
        m_keyComponent = m_dragComponent;
    event->accept();
}

void PickerView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragComponent < 0)
        return;
    m_dragOffset = event->position().y() - m_dragStartY;
    if (std::abs(m_dragOffset) > 4)
        m_dragMoved = true;
    update();
    event->accept();
}

void PickerView::mouseReleaseEvent(QMouseEvent* event)
{
    const int component = m_dragComponent;
    m_dragComponent = -1;
    if (component < 0)
        return;
    const int selected = m_selected.at(component);
    const double rowHeight = m_rowHeights.at(component);
    int target = selected;
    if (m_dragMoved) {
        // Dragging down brings the rows above into the band.
        target = selected - int(std::lround(m_dragOffset / rowHeight));
    } else {
        const double fromCentre = event->position().y() - height() / 2.0;
        target = selected + int(std::floor((fromCentre + rowHeight / 2.0) / rowHeight));
    }
    m_dragOffset = 0;
    userSelectRow(target, component);
    update();
    event->accept();
}

void PickerView::wheelEvent(QWheelEvent* event)
{
    // As on the desktop, a wheel turned over a picker that the user has not
    // picked (given focus) scrolls the page it lies on.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    const int component = componentAt(event->position().x());
    const int steps = event->angleDelta().y() / 120;
    if (component < 0 || steps == 0)
        return;
    userSelectRow(m_selected.at(component) - steps, component);
    event->accept();
}

void PickerView::keyPressEvent(QKeyEvent* event)
{
    if (numberOfComponents() == 0)
        return UIView::keyPressEvent(event);
    m_keyComponent = std::clamp(m_keyComponent, 0, numberOfComponents() - 1);
    switch (event->key()) {
    case Qt::Key_Up: userSelectRow(m_selected.at(m_keyComponent) - 1, m_keyComponent); break;
    case Qt::Key_Down: userSelectRow(m_selected.at(m_keyComponent) + 1, m_keyComponent); break;
    case Qt::Key_Left: m_keyComponent = std::max(0, m_keyComponent - 1); break;
    case Qt::Key_Right: m_keyComponent = std::min(numberOfComponents() - 1, m_keyComponent + 1); break;
    default: return UIView::keyPressEvent(event);
    }
    event->accept();
}
