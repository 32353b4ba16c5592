// Shows one image stretched over its frame; shows nothing without one.
#pragma once

#include "platform/UIView.h"

#include <QImage>

class UIImageView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UIImageView";

    explicit UIImageView(QWidget* parent = nullptr) : UIImageView(kKind, parent) {}

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);

protected:
    UIImageView(std::string_view kind, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};
