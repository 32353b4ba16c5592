// The views of one grid row of a gallery: per column a picture view, its
// picture (empty until one is set) and a caption label, placed across the
// screen width. The object itself is never shown: the page moves the views of
// the columns that have items onto the row's cell and drops the rest with it.
#pragma once

#include "platform/UIView.h"

#include <QImage>
#include <QList>

class UIImageView;
class UITextView;

class GalleryTableCell : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "GalleryTableCell";
    static constexpr int kTagBase = 1024;

    GalleryTableCell(int row, int columns, QWidget* parent = nullptr);

    // The tag of the picture view of a grid row and column.
    static int pictureTag(int row, int column) { return (row + 1) * kTagBase + column; }
    // The width of one column on the current screen; 0 without columns.
    static int columnWidth(int columns);

    QList<UIImageView*>& imageViews() { return m_imageViews; }
    QList<QImage>& images() { return m_images; }
    QList<UITextView*>& texts() { return m_texts; }

private:
    QList<UIImageView*> m_imageViews;
    QList<QImage> m_images;
    QList<UITextView*> m_texts;
};
