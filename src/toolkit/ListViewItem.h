// One choice of a combo box or lookup list: the value (id) and the text shown
// (rawTitle), plus icon and highlight fields that are kept and copied but not
// shown. The form page holder makes every choice with init(id, rawTitle).
#pragma once

#include "toolkit/RowItemFields.h"

#include <memory>

class ListViewItem;
using ListViewItemPtr = std::shared_ptr<ListViewItem>;

class ListViewItem : public RowItemFields {
public:
    static inline int rightMargin { 1 };

    ListViewItem() = default;
    virtual ~ListViewItem() = default;

    // title and rawTitle both the text; no icon; no highlight colour. The short
    // designated form (id, title) gives the very same item, so this one serves both.
    static ListViewItemPtr init(int id, const QString& rawTitle);
    // A null title falls back to the raw title and a null raw title to the title.
    static ListViewItemPtr init(int id, const QString& iconPath, const QString& title, const QString& rawTitle,
                                int highlightFontColor = -1);

    using RowItemFields::setIcon;
    const QString& getIconPath() const { return m_iconPath; }

    // Drawing leftovers of the older list control; they do nothing.
    void renderTextWithIcon() {}
    void renderTextWithIconEng() {}
    void setText(const QString&) {}
    void setIcon(const QImage&) {}
    void setIcon2(const void*) {}
};
