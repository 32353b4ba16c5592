// One entry of a LinearLayoutView: the view it places and the offset that view
// keeps from its slot (the origin its frame had when it was added).
#pragma once

#include "platform/UIView.h"

#include <QPointF>
#include <QPointer>

#include <memory>

class LinearLayoutItem;
using LinearLayoutItemPtr = std::shared_ptr<LinearLayoutItem>;

class LinearLayoutItem {
public:
    static LinearLayoutItemPtr layoutItemForView(UIView* view)
    {
        auto item = std::make_shared<LinearLayoutItem>();
        item->m_view = view;
        return item;
    }

    UIView* view() const { return m_view.data(); }
    QPointF margin() const { return m_margin; }
    void setMargin(const QPointF& margin) { m_margin = margin; }

private:
    QPointer<UIView> m_view;
    QPointF m_margin;
};
