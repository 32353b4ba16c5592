// A node of the older drawn tree: open or closed, 20 connector-line flags taken
// from its parent, two fonts, and a cached row image with a mark that asks for
// a redraw. No component of the system creates one.
#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class TreeNode;
using TreeNodePtr = std::shared_ptr<TreeNode>;

class TreeNode {
public:
    static constexpr int kLineDepths = 20;

    TreeNode(int id, bool isLeaf, const QString& title, const QString& rawTitle, int tag, int parentId,
             const QString& iconName, const std::optional<QFont>& normalFont, const std::optional<QFont>& highlightFont);

    void setBackColor(int color) { m_backColor = color; }
    // Draws nothing: the cache is only what setImg put there.
    void render() {}
    // The cached row image for the normal or the highlighted look.
    const QImage& getImage(bool highlighted);
    int getWidth() const { return 0; }
    QString getTitle() const { return QString(); }
    std::optional<QRect> getPlusMinusBounds() const { return std::nullopt; }

    void open();
    void close();
    bool isOpen() const { return m_isOpen; }
    // A new icon drops the loaded icon and the cached image.
    void setIcon(const QString& name);
    bool isBookmarked() const { return m_bookmarked; }
    void setBookmark(bool on) { m_bookmarked = on; }
    // Links the parent and copies its connector flags.
    void setParentNode(const TreeNodePtr& parent);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool isLeaf() const { return m_isLeaf; }
    void setIsLeaf(bool leaf) { m_isLeaf = leaf; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& rawTitle() const { return m_rawTitle; }
    void setRawTitle(const QString& title) { m_rawTitle = title; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    int tag2() const { return m_tag2; }
    void setTag2(int tag) { m_tag2 = tag; }
    int parentId() const { return m_parentId; }
    void setParentId(int id) { m_parentId = id; }
    const QString& iconName() const { return m_iconName; }
    void setIconName(const QString& name) { m_iconName = name; }
    const QImage& icon() const { return m_icon; }
    void setIconImage(const QImage& image) { m_icon = image; }
    int depth() const { return m_depth; }
    void setDepth(int depth) { m_depth = depth; }
    const QList<TreeNodePtr>& childs() const { return m_childs; }
    void setChilds(const QList<TreeNodePtr>& childs) { m_childs = childs; }
    const QImage& img() const { return m_img; }
    void setImg(const QImage& image) { m_img = image; }
    int backColor() const { return m_backColor; }
    bool highlight() const { return m_highlight; }
    void setHighlight(bool on) { m_highlight = on; }
    void setIsOpen(bool open) { m_isOpen = open; }
    // Held weakly: a child never keeps its parent alive.
    TreeNodePtr parentNode() const { return m_parentNode.lock(); }
    bool dirty() const { return m_dirty; }
    void setDirty(bool dirty) { m_dirty = dirty; }
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }
    bool isFirst() const { return m_isFirst; }
    void setIsFirst(bool on) { m_isFirst = on; }
    bool isLast() const { return m_isLast; }
    void setIsLast(bool on) { m_isLast = on; }
    bool bookmarked() const { return m_bookmarked; }
    const std::optional<QFont>& normalFont() const { return m_normalFont; }
    void setNormalFont(const std::optional<QFont>& font) { m_normalFont = font; }
    const std::optional<QFont>& highlightFont() const { return m_highlightFont; }
    void setHighlightFont(const std::optional<QFont>& font) { m_highlightFont = font; }
    const std::array<bool, kLineDepths>& vertLines() const { return m_vertLines; }
    void setVertLines(const std::array<bool, kLineDepths>& lines) { m_vertLines = lines; }
    void setVertLine(int depth, bool on) { if (depth >= 0 && depth < kLineDepths) m_vertLines[size_t(depth)] = on; }

private:
    int m_id { 0 };
    bool m_isLeaf { false };
    QString m_title;
    QString m_rawTitle;
    int m_tag { 0 };
    int m_tag2 { 0 };
    int m_parentId { 0 };
    QString m_iconName;
    QImage m_icon;
    int m_depth { 1 };
    QList<TreeNodePtr> m_childs;
    QImage m_img;
    int m_backColor { 0 };
    bool m_highlight { false };
    bool m_isOpen { false };
    std::weak_ptr<TreeNode> m_parentNode;
    bool m_dirty { true };
    int m_height { 0 };
    bool m_isFirst { false };
    bool m_isLast { false };
    bool m_bookmarked { false };
    std::optional<QFont> m_normalFont;
    std::optional<QFont> m_highlightFont;
    std::array<bool, kLineDepths> m_vertLines {};
};
