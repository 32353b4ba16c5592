// One picture of a gallery page: a caption and an icon that is either an image
// shipped with the application or Base64 image data from a data source, plus
// the page's image width attribute as written.
#pragma once

#include "toolkit/RowItemFields.h"

#include <memory>

class GalleryViewItem;
using GalleryViewItemPtr = std::shared_ptr<GalleryViewItem>;

class GalleryViewItem : public RowItemFields {
public:
    static inline int rightMargin { 1 };

    GalleryViewItem() = default;

    // What the gallery page makes: title and raw title kept as given (no
    // fallback from one to the other), icon path without a leading "/", the
    // picture from the icon text.
    static GalleryViewItemPtr init(int id, const QString& iconPath, const QString& title, const QString& rawTitle,
                                   int highlightFontColor, const QString& iconText);
    // No title; the raw title as given.
    static GalleryViewItemPtr initWithRawTitle(int id, const QString& rawTitle);
    // Only a title; everything else absent.
    static GalleryViewItemPtr initWithTitle(int id, const QString& title);
    static GalleryViewItemPtr init(int id, const QString& iconPath, const QString& title, const QString& rawTitle,
                                   const QString& iconText)
    {
        return init(id, iconPath, title, rawTitle, -1, iconText);
    }

    // Nothing for a null or empty text; a text with "." after its first unit
    // names a shipped image (its last "/" part, "^" removed); anything else is
    // Base64 image data. What cannot be found or decoded leaves no picture.
    void setIconAsBase64(const QString& text);

    using RowItemFields::setIcon;
    void setIcon(int) {}

    const QString& getImageWidth() const { return m_imageWidth; }
    void setImageWidth(const QString& width) { m_imageWidth = width; }
    const QImage& getIcon() const { return m_iconImg; }

private:
    QString m_imageWidth;
};
