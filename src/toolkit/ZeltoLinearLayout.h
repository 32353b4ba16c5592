// A container of a laid-out profile: it stacks the views built for its child
// elements top to bottom (vertical) or left to right (horizontal), each after
// the extent of the ones placed before it, the child's margins acting as gaps.
// Children sit on an inner scroll view inset by the style's padding, over the
// style's background image.
#pragma once

#include "engine/NorvikLocalVariableProvidor.h"
#include "platform/UIView.h"
#include "toolkit/NorvikProfileElement.h"

#include <QRectF>

class Portlet2Interface;
class UIImageView;
class UIScrollView;

class ZeltoLinearLayout : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "ZeltoLinearLayout";
    static constexpr int kVertical = 0;
    static constexpr int kHorizontal = 1;

    struct Padding {
        int top = 0;
        int bottom = 0;
        int left = 0;
        int right = 0;
    };

    explicit ZeltoLinearLayout(QWidget* parent = nullptr);

    // Builds the container and, recursively, its children.
    void initUI(NorvikProfileElement& element, const NorvikScopePtr& scope, int pw, int ph, Portlet2Interface* page,
        int index);
    // Places a built child after the ones placed before.
    void addItem(UIView* child);

    int orientation() const { return m_orientation; }
    const Padding& padding() const { return m_padding; }
    QRectF layoutFakeFrame() const { return m_layoutFakeFrame; }
    UIImageView* backgroundImage() const { return m_backgroundImage; }
    UIScrollView* scrollView() const { return m_scrollView; }

private:
    int m_orientation = kVertical;
    Padding m_padding;
    QRectF m_layoutFakeFrame;
    UIImageView* m_backgroundImage = nullptr;
    UIScrollView* m_scrollView = nullptr;
};
