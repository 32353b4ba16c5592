// A view that clips what is placed on it and, when scrolling is on and its
// content size is larger than itself, scrolls that content with the wheel
// (sideways too, for content that is only wider than the view).
// Subviews live on an inner content plane that moves by the content offset;
// subviews() and addSubview() see only them, never the plane.
#pragma once

#include "platform/UIView.h"

#include <QPointF>
#include <QSizeF>

class UIScrollView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UIScrollView";

    explicit UIScrollView(QWidget* parent = nullptr) : UIScrollView(kKind, parent) {}

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return m_contentOffset; }
    // Kept within the content; the top left when the content fits.
    void setContentOffset(const QPointF& offset);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }

    void addSubview(QWidget* view) override;
    QList<QWidget*> subviews() const override;
    // The plane itself, for code that must tell it from a real superview.
    QWidget* contentPlane() const { return m_plane; }
    // The scroll view a widget was placed on, or null when its parent is no plane.
    static UIScrollView* scrollViewOfPlane(const QWidget* parent);

protected:
    UIScrollView(std::string_view kind, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void placePlane();

    QWidget* m_plane = nullptr;
    QSizeF m_contentSize;
    QPointF m_contentOffset;
    bool m_scrollEnabled = true;
    bool m_bounces = true;
};
