// The integer record that carries margins, paddings and size from a style to
// the view it is applied to. A width or height of 0 means "not set".
#pragma once

class LayoutParams {
public:
    int getBottomMargin() const { return bottomMargin; }
    void setBottomMargin(int v) { bottomMargin = v; }
    int getTopMargin() const { return topMargin; }
    void setTopMargin(int v) { topMargin = v; }
    int getLeftMargin() const { return leftMargin; }
    void setLeftMargin(int v) { leftMargin = v; }
    int getRightMargin() const { return rightMargin; }
    void setRightMargin(int v) { rightMargin = v; }
    int getBottomPadding() const { return bottomPadding; }
    void setBottomPadding(int v) { bottomPadding = v; }
    int getTopPadding() const { return topPadding; }
    void setTopPadding(int v) { topPadding = v; }
    int getRightPadding() const { return rightPadding; }
    void setRightPadding(int v) { rightPadding = v; }
    int getLeftPadding() const { return leftPadding; }
    void setLeftPadding(int v) { leftPadding = v; }
    int getWidth() const { return width; }
    void setWidth(int v) { width = v; }
    int getHeight() const { return height; }
    void setHeight(int v) { height = v; }
    // Kept for the record's users; the layout never reads them.
    int getGravity() const { return gravity; }
    void setGravity(int v) { gravity = v; }
    int getOrientation() const { return orientation; }
    void setOrientation(int v) { orientation = v; }
    int getFillMode() const { return fillMode; }
    void setFillMode(int v) { fillMode = v; }

    int bottomMargin = 0;
    int topMargin = 0;
    int leftMargin = 0;
    int rightMargin = 0;
    int bottomPadding = 0;
    int topPadding = 0;
    int rightPadding = 0;
    int leftPadding = 0;
    int width = 0;
    int height = 0;
    int gravity = 0;
    int orientation = 0;
    int fillMode = 0;
};
