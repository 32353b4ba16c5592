#include "pages/GalleryTableCell.h"

#include "foundation/ZeltoUtils.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"

#include <cmath>

GalleryTableCell::GalleryTableCell(int row, int columns, QWidget* parent)
    : UIView(kKind, parent)
{
    if (columns < 1)
        return;
    const int w = columnWidth(columns);
    const double pictureWidth = 2.0 * w / 3.0;
    const double pictureHeight = pictureWidth * 20.0 / 29.0;
    const double labelHeight = std::floor(36 * ZeltoUtils::ipadScale());
    for (int column = 0; column < columns; ++column) {
        const double x = column * w + w / 6.0;
        auto* picture = new UIImageView(this);
        picture->setFrame(QRectF(x, 10, pictureWidth, pictureHeight));
        picture->setTag(pictureTag(row, column));
        m_imageViews.append(picture);
        m_images.append(QImage());
        // The caption takes the column's whole width, not only the picture's:
        // a two-word title such as "سی و سه پل" stays on its line.
        auto* label = new UITextView(this);
        label->setFrame(QRectF(column * w + 2, pictureHeight + 10, w - 4, labelHeight));
        m_texts.append(label);
    }
}

int GalleryTableCell::columnWidth(int columns)
{
    if (columns < 1)
        return 0;
    return int(ZeltoUtils::getDynamicScreenSize().width() / columns);
}
