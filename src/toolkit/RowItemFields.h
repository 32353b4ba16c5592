// The fields that a list choice and a gallery picture share, in the order both
// keep them: ids, the shown and raw titles, the icon path and picture, and the
// highlight and display leftovers that are kept and copied but not shown.
#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <optional>

class RowItemFields {
public:
    // A leading "/" is dropped (one only).
    void setIconPath(const QString& path);
    // The text as it is; the loaded picture is dropped.
    void setIcon(const QString& path);

    const QString& getTitle() const { return m_title; }
    QString description() const { return m_rawTitle; }
    int getHighlightFontColor() const { return m_highlightFontColor; }
    void setHighlightFontColor(int color) { m_highlightFontColor = color; }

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
    // A null image is no image.
    const QImage& iconImg() const { return m_iconImg; }
    void setIconImg(const QImage& image) { m_iconImg = image; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int tag2() const { return m_tag2; }
    void setTag2(int tag) { m_tag2 = tag; }

protected:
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
};
