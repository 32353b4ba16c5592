// The bottom toolbar of a page: a tinted bar that shows one bordered button
// per toolbar item, side by side and centred, each as wide as its item says
// and titled with its caption as the service wrote it ("&" makes no
// shortcut). A tap triggers the item (its action reaches the target while it
// lives).
#pragma once

#include "platform/BarButtonItem.h"
#include "platform/UIView.h"

#include <QColor>
#include <QList>

class QPushButton;

class UIToolbar : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UIToolbar";

    explicit UIToolbar(QWidget* parent = nullptr);

    const QList<BarButtonItemPtr>& items() const { return m_items; }
    void setItems(const QList<BarButtonItemPtr>& items);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& tint);
    // The button of an item (tests tap it), or null.
    QPushButton* buttonAt(int index) const { return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutButtons();

    QList<BarButtonItemPtr> m_items;
    QList<QPushButton*> m_buttons;
    QColor m_tint = QColor(0x33, 0x33, 0x33);
};
