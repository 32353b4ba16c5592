// The plain view every view of ours is built on: a QWidget placed by a frame in
// points (kept exactly as floats; the widget's geometry is the rounded frame),
// with a tag, an optional background colour or layer image, and an exact class
// identity: each view class has its own kind tag, so "is this exactly a
// ZeltoLayoutItem" is a comparison of tags, and subclasses do not count.
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <string_view>

class UIView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UIView";

    explicit UIView(QWidget* parent = nullptr) : UIView(kKind, parent) {}
    ~UIView() override;

    std::string_view kind() const { return m_kind; }
    bool isKind(std::string_view kind) const { return m_kind == kind; }
    // The exact kind of any widget: a plain QWidget is no kind at all.
    static std::string_view kindOf(const QWidget* widget);

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }
    // One value of the frame each, the others kept (layout code reads better in edges).
    double left() const { return m_frame.x(); }
    double right() const { return m_frame.x() + m_frame.width(); }
    double top() const { return m_frame.y(); }
    double bottom() const { return m_frame.y() + m_frame.height(); }
    double frameWidth() const { return m_frame.width(); }
    double frameHeight() const { return m_frame.height(); }
    void setLeft(double x) { setFrame(QRectF(x, m_frame.y(), m_frame.width(), m_frame.height())); }
    void setRight(double x) { setLeft(x - m_frame.width()); }
    void setTop(double y) { setFrame(QRectF(m_frame.x(), y, m_frame.width(), m_frame.height())); }
    void setBottom(double y) { setTop(y - m_frame.height()); }
    void setWidth(double width) { setFrame(QRectF(m_frame.x(), m_frame.y(), width, m_frame.height())); }
    void setHeight(double height) { setFrame(QRectF(m_frame.x(), m_frame.y(), m_frame.width(), height)); }
    // New size about the same centre.
    void setBoundsSize(const QSizeF& size);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // None means clear.
    std::optional<QColor> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const std::optional<QColor>& colour);
    // An image drawn over the whole view beneath its subviews.
    const QImage& layerContents() const { return m_layerContents; }
    void setLayerContents(const QImage& image);

    // Adds on top of the earlier subviews, beneath those that stay in front.
    virtual void addSubview(QWidget* view);
    // The views on this one, bottom to top.
    virtual QList<QWidget*> subviews() const;
    void removeAllSubviews();
    // Takes the view off its superview without destroying it; the caller owns it now.
    static void removeFromSuperview(QWidget* view);
    void bringSubviewToFront(QWidget* view);
    // A view that stays in front of its siblings: one added or raised after
    // it (raiseAmongSiblings) goes beneath it.
    bool staysInFront() const { return m_staysInFront; }
    void setStaysInFront(bool on);
    // Raises the view over its siblings, but beneath those that stay in front.
    static void raiseAmongSiblings(QWidget* view);

    // Points: QWidget positions are whole pixels, so frames are rounded once here.
    static QRect toPixels(const QRectF& frame);

protected:
    UIView(std::string_view kind, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void syncFrameFromGeometry();

    std::string_view m_kind;
    QRectF m_frame;
    int m_tag = 0;
    std::optional<QColor> m_backgroundColor;
    QImage m_layerContents;
    bool m_staysInFront = false;
};
