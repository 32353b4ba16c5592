#include "toolkit/GalleryViewItem.h"

#include "foundation/ZeltoUtils.h"
#include "platform/ImageDecoder.h"
#include "toolkit/ProfileMaker.h"

GalleryViewItemPtr GalleryViewItem::init(int id, const QString& iconPath, const QString& title, const QString& rawTitle,
                                         int highlightFontColor, const QString& iconText)
{
    auto item = std::make_shared<GalleryViewItem>();
    item->m_highlightFontColor = highlightFontColor;
    item->m_title = title;
    item->m_rawTitle = rawTitle;
    item->setIconPath(iconPath);
    item->setIconAsBase64(iconText);
    item->m_id = id;
    return item;
}

GalleryViewItemPtr GalleryViewItem::initWithRawTitle(int id, const QString& rawTitle)
{
    auto item = std::make_shared<GalleryViewItem>();
    item->m_rawTitle = rawTitle;
    item->m_id = id;
    return item;
}

GalleryViewItemPtr GalleryViewItem::initWithTitle(int id, const QString& title)
{
    return init(id, QString(), title, QString(), -1, QString());
}

void GalleryViewItem::setIconAsBase64(const QString& text)
{
    if (text.isEmpty())
        return;
    // Base64 never holds ".", so a first "." past the first unit can only mean
    // a file name; a text that starts with "." is Base64 whatever follows.
    if (text.indexOf(QLatin1Char('.')) > 0) {
        m_iconImg = ProfileMaker::bundleImage(ZeltoUtils::getFileName(text));
        return;
    }
    const QByteArray bytes = ZeltoUtils::dataFromBase64EncodedString(text);
    m_iconImg = ImageDecoder::fromData(bytes);
}

