// A view that lines the views of its items up one after the other, top to
// bottom or left to right, each at its own offset from the end of the ones
// before it. Only the simple profile-element builder uses it.
#pragma once

#include "platform/LinearLayoutItem.h"
#include "platform/UIView.h"

#include <QList>

class LinearLayoutView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "LinearLayoutView";
    enum class Orientation { Vertical, Horizontal };

    explicit LinearLayoutView(QWidget* parent = nullptr) : LinearLayoutView(kKind, parent) {}

    Orientation orientation() const { return m_orientation; }
    // Lines the items up again along the new axis.
    void setOrientation(Orientation orientation);

    // Places the item's view after the others; its current origin becomes its offset.
    void addItem(const LinearLayoutItemPtr& item);
    const QList<LinearLayoutItemPtr>& items() const { return m_items; }

protected:
    LinearLayoutView(std::string_view kind, QWidget* parent) : UIView(kind, parent) {}

private:
    void layoutItems();

    Orientation m_orientation = Orientation::Vertical;
    QList<LinearLayoutItemPtr> m_items;
};
