#include "pages/UIToolbar.h"

#include "platform/PersianFonts.h"
#include "platform/PlainTextButton.h"

namespace {

constexpr int kButtonGap = 8;
constexpr int kButtonHeight = 30;

} // namespace

UIToolbar::UIToolbar(QWidget* parent)
    : UIView(kKind, parent)
{
    setBackgroundColor(m_tint);
}

void UIToolbar::setTintColor(const QColor& tint)
{
    m_tint = tint;
    setBackgroundColor(tint);
}

void UIToolbar::setItems(const QList<BarButtonItemPtr>& items)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_items = items;
    for (const BarButtonItemPtr& item : std::as_const(m_items)) {
        // A command's caption is the service's text: shown as written, "&"
        // included, and no shortcut of it presses the command.
        auto* button = new PlainTextButton(item->title(), this);
        button->setFont(PersianFonts::byekan(14));
        button->setFocusPolicy(Qt::NoFocus);
        // The item is shared with the toolbar: a tap after setItems dropped it does nothing.
        std::weak_ptr<BarButtonItem> weakItem = item;
        connect(button, &QPushButton::clicked, this, [weakItem] {
            if (auto tapped = weakItem.lock())
                tapped->trigger();
        });
        button->show();
        m_buttons.append(button);
    }
    layoutButtons();
}

void UIToolbar::resizeEvent(QResizeEvent* event)
{
    UIView::resizeEvent(event);
    layoutButtons();
}

void UIToolbar::layoutButtons()
{
    int total = 0;
    for (const BarButtonItemPtr& item : std::as_const(m_items))
        total += item->width();
    total += kButtonGap * std::max(0, int(m_items.size()) - 1);
    int x = (width() - total) / 2;
    const int y = (height() - kButtonHeight) / 2;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int w = m_items.at(i)->width();
        m_buttons.at(i)->setGeometry(x, y, w, kButtonHeight);
        x += w + kButtonGap;
    }
}
