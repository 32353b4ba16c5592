#include "pages/UITableViewCell.h"

#include "foundation/ZeltoUtils.h"

#include <QResizeEvent>

UITableViewCell::UITableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(kKind, reuseIdentifier, parent)
{
}

UITableViewCell::UITableViewCell(std::string_view kind, const QString& reuseIdentifier, QWidget* parent)
    : UIView(kind, parent)
    , m_reuseIdentifier(reuseIdentifier)
    , m_contentView(new UIView(this))
{
    setFrame(QRectF(0, 0, ZeltoUtils::getDynamicScreenSize().width(), kNominalHeight));
    m_contentView->setFrame(bounds());
}

void UITableViewCell::setBackgroundView(UIView* view)
{
    if (m_backgroundView == view)
        return;
    delete m_backgroundView.data();
    m_backgroundView = view;
    placeDecorations();
}

void UITableViewCell::setSelectedBackgroundView(UIView* view)
{
    if (m_selectedBackgroundView == view)
        return;
    delete m_selectedBackgroundView.data();
    m_selectedBackgroundView = view;
    placeDecorations();
}

void UITableViewCell::setSelected(bool selected)
{
    m_selected = selected;
    placeDecorations();
}

void UITableViewCell::placeDecorations()
{
    if (m_backgroundView) {
        m_backgroundView->setParent(this);
        m_backgroundView->setFrame(bounds());
        m_backgroundView->show();
        m_backgroundView->lower();
    }
    if (m_selectedBackgroundView) {
        m_selectedBackgroundView->setParent(this);
        m_selectedBackgroundView->setFrame(bounds());
        m_selectedBackgroundView->setVisible(m_selected && m_selectionStyle != SelectionStyle::None);
        m_selectedBackgroundView->stackUnder(m_contentView);
    }
    m_contentView->raise();
}

void UITableViewCell::resizeEvent(QResizeEvent* event)
{
    UIView::resizeEvent(event);
    const QSizeF old = m_contentView->frame().size();
    const QSizeF now = bounds().size();
    if (old != now) {
        const QSizeF delta = now - old;
        m_contentView->setFrame(QRectF(m_contentView->frame().topLeft(), now));
        for (const auto& view : std::as_const(m_flexible)) {
            if (view && view->parentWidget() == m_contentView)
                view->setFrame(QRectF(view->frame().topLeft(), view->frame().size() + delta));
        }
    }
    placeDecorations();
}
