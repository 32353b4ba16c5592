#include "toolkit/ListViewItem.h"

ListViewItemPtr ListViewItem::init(int id, const QString& rawTitle)
{
    auto item = std::make_shared<ListViewItem>();
    item->m_title = rawTitle;
    item->m_rawTitle = rawTitle;
    item->m_id = id;
    return item;
}

ListViewItemPtr ListViewItem::init(int id, const QString& iconPath, const QString& title, const QString& rawTitle,
                                   int highlightFontColor)
{
    auto item = std::make_shared<ListViewItem>();
    item->m_highlightFontColor = highlightFontColor;
    item->m_title = title.isNull() ? rawTitle : title;
    item->m_rawTitle = rawTitle.isNull() ? title : rawTitle;
    item->setIconPath(iconPath);
    item->m_id = id;
    return item;
}
