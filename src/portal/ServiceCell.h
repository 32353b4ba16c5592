#pragma once
// The views of one shelf row: the board ("wooddesk.png") and two icon views,
// placed by the row's parity. Tags: icons row * 1024 + 1024 and + 1025, board
// row * 1024 + 1027.

#include <QRectF>

class UIImageView;
class UIView;

class ServiceCell {
public:
    // Makes the three views for row `row` (not yet added anywhere).
    explicit ServiceCell(int row);

    UIImageView* imageShelf() const { return m_imageViewShelf; }
    UIImageView* imageView0() const { return m_imageView0; }
    UIImageView* imageView1() const { return m_imageView1; }
    // Moves the icons to their odd-row places; a lone last icon goes to the third column.
    void placeForOddRow(bool single);

    static double scale();
    static QRectF iconFrame(double x);

private:
    UIImageView* m_imageViewShelf = nullptr;
    UIImageView* m_imageView0 = nullptr;
    UIImageView* m_imageView1 = nullptr;
};
