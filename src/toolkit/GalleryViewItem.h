// One picture of a gallery page: a caption and an icon that is either an image
// shipped with the application or Base64 image data from a data source, plus
// the page's image width attribute as written.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class GalleryViewItem;
using GalleryViewItemPtr = std::shared_ptr<GalleryViewItem>;

class GalleryViewItem {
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

    void setIconPath(const QString& path);
    void setIcon(const QString& path);
    void setIcon(int) {}

    const QString& getImageWidth() const { return m_imageWidth; }
    void setImageWidth(const QString& width) { m_imageWidth = width; }
    const QImage& getIcon() const { return m_iconImg; }
    const QString& getTitle() const { return m_title; }
    QString description() const { return m_rawTitle; }

    const QString& iconPath2() const { return m_iconPath2; }
    void setIconPath2(const QString& path) { m_iconPath2 = path; }
    bool showIcon() const { return m_showIcon; }
    void setShowIcon(bool show) { m_showIcon = show; }
    const std::optional<QFont>& font() const { return m_font; }
    void setFont(const std::optional<QFont>& font) { m_font = font; }
    const QString& rawTitle() const { return m_rawTitle; }
    void setRawTitle(const QString& text) { m_rawTitle = text; }
    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& text) { m_title = text; }
    const QString& iconPath() const { return m_iconPath; }
    const QImage& iconImg() const { return m_iconImg; }
    void setIconImg(const QImage& image) { m_iconImg = image; }
    int getHighlightFontColor() const { return m_highlightFontColor; }
    void setHighlightFontColor(int color) { m_highlightFontColor = color; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int tag2() const { return m_tag2; }
    void setTag2(int tag) { m_tag2 = tag; }

private:
    static QImage shippedImage(const QString& text);

    QString m_iconPath2;
    bool m_showIcon { false };
    std::optional<QFont> m_font;
    QString m_rawTitle;
    int m_id { 0 };
    QString m_title;
    QString m_iconPath;
    int m_highlightFontColor { -1 };
    QImage m_iconImg;
    int m_tag { 0 };
    int m_tag2 { 0 };
    QString m_imageWidth;
};
