/*
 * Builds a page's header and footer views from design profiles and applies named styles to views.
 * renderProfiles stores the page, then runs renderHeader before renderfooter. Each of these looks
 * up its profile and hands it to initAsProfileName, which makes a ZeltoLinearLayout that builds
 * the subtree; the scroll views are then resized around the result. setItemStyle turns a
 * NorvikStyle into LayoutParams and frames, choosing the branch by view kind. Images come from
 * bundleImage or styleImage, and shipped files pass through a cache that is checked against file
 * changes.
 */
#include "toolkit/ProfileMaker.h"

#include "foundation/ZeltoUtils.h"
#include "platform/ImageDecoder.h"
#include "platform/LinearLayoutView.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "toolkit/LayoutParams.h"
#include "toolkit/LinearLayoutAdditions.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/NorvikStyle.h"
#include "toolkit/NorvikStyleManager.h"
#include "toolkit/Portlet2Interface.h"
#include "toolkit/ProfilePItems.h"
#include "toolkit/ZeltoLayoutItem.h"
#include "toolkit/ZeltoLinearLayout.h"

#include <QCache>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>

#include <algorithm>

namespace {

// A style size against what the parent offers: a percentage first, then a
// plain number of points; 0 when the style sets neither.
int styledSize(int offered, int percent, int fixed)
{
    // Example: offered 320 and percent 50 give 160. Percent 0 and fixed 40 give 40, and a fixed
    // value below 1 gives 0. A "50%" width reports 50 from both getters, so the percent test has
    // to come first.
    if (percent != 0)
        return int(double(offered) * percent / 100.0);
    return fixed >= 1 ? fixed : 0;
}

// An unknown or null alignment falls to right, the same default as NorvikStyle::getAlign.
Qt::Alignment textAlignment(const QString& align)
{
    if (align == NorvikStyle::ALIGN_CENTER)
        return Qt::AlignHCenter;
    if (align == NorvikStyle::ALIGN_LEFT)
        return Qt::AlignLeft;
    return Qt::AlignRight;
}

// The text height that a leaf without a height of its own is given.
int measuredLeafHeight(const UITextView& text, const NorvikStyle& style, const LayoutParams& params, int ph)
{
    // A leaf with null text gets height 0.
    if (text.text().isNull())
        return 0;
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    // A width or height below 1 falls back to the screen size for the measuring box.
    const qreal boxWidth = params.width >= 1 ? params.width : screen.width();
    const qreal boxHeight = ph >= 1 ? ph : screen.height();
    // A style without a font size is measured at size 13.
    const int fontSize = style.getFontSize() >= 1 ? style.getFontSize() : 13;
    const QSizeF size = PersianFonts::measure(
        text.text(), PersianFonts::byekan(fontSize), QSizeF(boxWidth, boxHeight), PersianFonts::Wrap::Character);
    // A measured height of zero or less gives 0.
    return size.height() > 0 ? int(size.height() * 2.92) : 0;
}

void styleLayoutItem(int pw, int ph, ZeltoLayoutItem& item, LayoutParams& params, const NorvikStyle& style)
{
    // A width of 0 takes the parent's full width. This has to happen before measuring, which reads
    // params.width.
    if (params.width == 0)
        params.width = pw;
    item.text()->setTextAlignment(textAlignment(style.getAlignText()));
    item.text()->setTextColor(ZeltoUtils::UIColorFromRGB(int(style.getTextColor())));
    // The image is set only when the style names one and it loads. Otherwise the item keeps
    // whatever image it had.
    if (!style.getBackgroundImage().isEmpty()) {
        const QImage image = ProfileMaker::styleImage(style.getBackgroundImage());
        if (!image.isNull())
            item.image()->setImage(image);
    }
    // The height is measured only when neither the style nor the caller gave one.
    if (params.height == 0)
        params.height = measuredLeafHeight(*item.text(), style, params, ph);
    // This background name forces a left margin of 70 and overrides the style's marginLeft.
    if (style.getBackgroundImage() == QLatin1String("Zelto-logo.png"))
        params.leftMargin = 70;
    const QString& valign = style.getValign();
    // Example: ph 100 and height 40 with center give a top margin of 30, and with bottom they give
    // 60. Other values keep the style's marginTop.
    if (valign == QLatin1String("top"))
        params.topMargin = 0;
    else if (valign == QLatin1String("center"))
        params.topMargin = (ph - params.height) / 2;
    else if (valign == QLatin1String("bottom"))
        params.topMargin = ph - params.height;

    // The right margin widens the frame instead of shifting it.
    const int width = params.width + params.rightMargin;
    item.setFrame(QRectF(params.leftMargin, params.topMargin, width, params.height));
    // The image, button and text each fill the item in its own coordinates.
    const QRectF inside(0, 0, width, params.height);
    item.image()->setFrame(inside);
    item.button()->setFrame(inside);
    item.text()->setFrame(inside);
}

void styleLinearLayout(int pw, ZeltoLinearLayout& layout, LayoutParams& params, const NorvikStyle& style)
{
    // Only shipped images are used here. An empty name yields a null image, which clears any
    // earlier background.
    const QImage image = ProfileMaker::bundleImage(style.getBackgroundImage());
    layout.backgroundImage()->setImage(image);
    layout.backgroundImage()->setBackgroundColor(std::nullopt);
    const QString& align = style.getAlignText();
    // Example: pw 320 and width 200 give a left margin of 60 when centred and 120 when
    // right-aligned. Any other alignment keeps the style's marginLeft.
    if (align == NorvikStyle::ALIGN_CENTER)
        params.leftMargin = (pw - params.width) / 2;
    else if (align == NorvikStyle::ALIGN_RIGHT)
        params.leftMargin = pw - params.width;
    layout.setFrame(QRectF(params.leftMargin, params.topMargin, params.width, params.height));
    // Inset by the paddings. For example, width 200 with left and right paddings of 10 gives an
    // inner width of 180.
    const QRectF inner(params.leftPadding, params.topPadding, params.width - params.leftPadding - params.rightPadding,
        params.height - params.topPadding - params.bottomPadding);
    layout.scrollView()->setFrame(inner);
    layout.backgroundImage()->setFrame(inner);
}

// Shipped images are read once: pages and list rows ask for the same few
// backgrounds and icons over and over. A file changed since it was read is
// read anew. The cache holds up to this many decoded kilobytes.
constexpr qsizetype kShippedImageCacheKilobytes = 32 * 1024;

QImage shippedImage(const QString& path)
{
    struct Read {
        QDateTime modified;
        qint64 size = 0;
        QImage image;
    };
    // Costs are counted in kilobytes. Each entry costs at least 1, even for a null image.
    static QCache<QString, Read> cache(kShippedImageCacheKilobytes);
    const QFileInfo file(path);
    const Read* read = cache.object(path);
    // A cached entry is used only when both the modification time and the size still match the
    // file.
    if (read && read->modified == file.lastModified() && read->size == file.size())
        return read->image;
    const QImage image = ImageDecoder::fromFile(path);
    // An image whose cost exceeds the whole budget is not kept by QCache, but it is still
    // returned.
    cache.insert(path, new Read { file.lastModified(), file.size(), image }, 1 + image.sizeInBytes() / 1024);
    return image;
}

} // namespace

QImage ProfileMaker::bundleImage(const QString& name)
{
    if (name.isEmpty())
        return QImage();
    const PlatformPaths& paths = PlatformPaths::instance();
    QString path = paths.pathForResource(name, QString());
    // The exact name is tried first. Only a name without a dot is retried with "png": "icon" can
    // find icon.png, while a missing "icon.jpg" gives a null image.
    if (path.isNull() && !name.contains(QLatin1Char('.')))
        path = paths.pathForResource(name, QStringLiteral("png"));
    return path.isNull() ? QImage() : shippedImage(path);
}

QImage ProfileMaker::styleImage(const QString& name)
{
    // Names without the downloads prefix are shipped resources.
    if (!name.startsWith(ZeltoUtils::get_FileStartWith()))
        return bundleImage(name);
    const QString path = ZeltoUtils::getDownloadsFilePath(name);
    if (path.isNull())
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    // The downloaded file holds base64 text. It is trimmed before decoding.
    const QByteArray bytes = ZeltoUtils::dataFromBase64EncodedString(QString::fromUtf8(file.readAll()).trimmed());
    return ImageDecoder::fromData(bytes);
}

void ProfileMaker::setItemStyle(int pw, int ph, UIView* view, LayoutParams& params, const NorvikStyle* style)
{
    if (!style)
        return;
    // A width or height is replaced only when the style yields more than 0, so the caller's value
    // stays otherwise.
    const int width = styledSize(pw, style->getWidthPercent(), style->getWidth());
    if (width > 0)
        params.width = width;
    const int height = styledSize(ph, style->getHeightPercent(), style->getHeight());
    if (height > 0)
        params.height = height;
    // Margins and paddings are always overwritten, even with 0.
    params.topMargin = style->getMarginTop();
    params.leftMargin = style->getMarginLeft();
    params.rightMargin = style->getMarginRight();
    params.bottomMargin = style->getMarginBottom();
    params.topPadding = style->getPaddingTop();
    params.leftPadding = style->getPaddingLeft();
    params.rightPadding = style->getPaddingRight();
    params.bottomPadding = style->getPaddingBottom();
    // With a null view, only the params are filled.
    if (!view)
        return;

    // The two specific kinds are tested before the plain UIView kind.
    if (view->isKind(ZeltoLayoutItem::kKind)) {
        styleLayoutItem(pw, ph, static_cast<ZeltoLayoutItem&>(*view), params, *style);
    } else if (view->isKind(ZeltoLinearLayout::kKind)) {
        styleLinearLayout(pw, static_cast<ZeltoLinearLayout&>(*view), params, *style);
    } else if (view->isKind(UIView::kKind)) {
        // Only a background name longer than one character is applied.
        if (style->getBackgroundImage().size() > 1)
            view->setLayerContents(bundleImage(style->getBackgroundImage()));
    }
}

ZeltoLinearLayout* ProfileMaker::initAsProfileName(UIView* parent, NorvikProfileElement& element, int pw, int ph, int,
    const NorvikScopePtr& scope, Portlet2Interface* page, int index, void*)
{
    auto* layout = new ZeltoLinearLayout;
    layout->initUI(element, scope, pw, ph, page, index);
    if (!parent)
        return layout;
    parent->addSubview(layout);
    const QRectF frame = parent->frame();
    // The parent keeps its x, y and width, and takes the layout's height.
    parent->setFrame(QRectF(frame.x(), frame.y(), frame.width(), layout->frame().height()));
    return layout;
}

void ProfileMaker::initSimpleElement(LinearLayoutView* parent, NorvikProfileElement& element, int pw, int ph, int count,
    const NorvikScopePtr& scope, Portlet2Interface* page, int index, void*)
{
    // With a null parent, nothing is built and the element is left untouched.
    if (!parent)
        return;
    auto* image = new UIImageView;
    auto* button = new UIButton;
    image->addSubview(button);
    button->lower();
    const LinearLayoutItemPtr wrapper = LinearLayoutItem::layoutItemForView(image);
    // The element remembers the image view. Because the field is a QPointer, it reads as null once
    // the view is destroyed.
    element.setDefineObject(image);

    LayoutParams params;
    const QString styleName = ZeltoLayoutItem::resolveStyleName(element.getStyle(), scope);
    if (const NorvikStylePtr style = NorvikStyleManager::getInstance().findStyle(styleName)) {
        // The wrapper is none of the layout's view kinds: the style reaches only the params.
        setItemStyle(pw, ph, nullptr, params, style.get());
        const QRectF f = button->frame();
        // The button's current frame is moved down by the top padding and narrowed by the left and
        // right paddings.
        button->setFrame(QRectF(f.x(), f.y() + style->getPaddingTop(),
            f.width() - style->getPaddingLeft() - style->getPaddingRight(), f.height()));
    } else {
        // Without a style, the parent width is shared equally: pw 300 and count 3 give 100. A
        // count of 0 leaves the width at 0.
        if (count > 0)
            params.width = pw / count;
        button->setBackgroundColor(QColor(Qt::yellow));
    }

    const QFont titleFont = PersianFonts::byekan(22);
    button->setTitle(ZeltoLayoutItem::resolveText(element.getText(), scope));
    button->setTitleFont(titleFont);
    if (params.height == 0) {
        const QSizeF screen = ZeltoUtils::getDynamicScreenSize().size();
        // Without a height from the style, the height is one and a half times the measured title
        // height.
        params.height = int(1.5 * PersianFonts::measure(button->title(), titleFont, screen, PersianFonts::Wrap::Word).height());
    }
    LinearLayoutAdditions::setLayoutParams(*wrapper, params);
    const QRectF f = parent->frame();
    // The parent grows sideways by the item's width, and its height becomes the larger of the two.
    parent->setFrame(QRectF(f.x(), f.y(), f.width() + params.width, std::max(f.height(), qreal(params.height))));

    const int commandId = ZeltoLayoutItem::resolveCommandId(element.getCommandid(), scope);
    ProfilePItems::init(commandId, index, page); // made and dropped: nothing reads it
    button->setTag(commandId);
    // A negative command id, or a null page, leaves the button without an action. The page is held
    // through a QPointer, so a tap after the page is gone does nothing.
    if (commandId >= 0 && page) {
        QPointer<Portlet2Interface> target(page);
        button->addTarget(
            [target](UIButton* sender) {
                if (target)
                    target->menuActions2(sender);
            },
            UIButton::Event::TouchDown);
    }
    parent->addItem(wrapper);
    // The orientation is set to horizontal again after every added item.
    parent->setOrientation(LinearLayoutView::Orientation::Horizontal);
}

ProfileMaker::ProfileMaker(std::shared_ptr<NorvikWorkflowEngine> workflowEngine, XmlNodePtr pageNode, NorvikScopePtr scope)
    : engine(std::move(workflowEngine))
    , xmlPage(std::move(pageNode))
    , fromLocalVariableProvidor(std::move(scope))
{
    // Both names are read once, at construction, so later changes to the scope are not seen.
    headerProfile = getAttributeValue(QStringLiteral("headerProfile"));
    footerProfile_ = getAttributeValue(QStringLiteral("footerProfile"));
}

QString ProfileMaker::getAttributeValue(const QString& name) const
{
    if (!xmlPage)
        return QString();
    const QString raw = xmlPage->getAttribute(name);
    // A missing attribute, or the absence of a scope, returns the raw text unchanged.
    if (raw.isNull() || !fromLocalVariableProvidor)
        return raw;
    const NorvikVariableValuePtr variable = fromLocalVariableProvidor->getVariable(raw);
    // The raw text is looked up as a variable name. When no variable of that name exists, the text
    // itself is used as the value.
    return variable ? variable->getStringValue() : raw;
}

void ProfileMaker::renderProfiles(Portlet2Interface* target)
{
    page = target;
    if (headerProfileEmpty() || !page)
        return;
    renderHeader();
    // The footer is built after the header because renderfooter shortens the header frame that
    // renderHeader has just set.
    renderfooter();
}

void ProfileMaker::renderHeader()
{
    UIView* pageView = page ? page->view() : nullptr;
    UIScrollView* header = page ? page->headerView() : nullptr;
    UIScrollView* content = page ? page->scvMain() : nullptr;
    // Each of the three views is required. If one is missing, nothing on the page changes.
    if (!pageView || !header || !content)
        return;
    // The content first: on a second render it lies inside the header being cleared.
    UIView::removeFromSuperview(content);
    header->removeAllSubviews();

    const QRectF view = pageView->frame();
    const int pw = int(view.width());
    const int ph = int(view.height());
    // For an unknown profile name, the header is left empty and keeps its earlier frame height.
    if (const NorvikProfileElementPtr profile = NorvikProfileManager::getInstance().findProfile(headerProfile))
        initAsProfileName(header, *profile, pw, ph, 0, fromLocalVariableProvidor, page, 0);
    const qreal layoutHeight = header->frame().height();

    // When no host frame source is set, d is 0.
    const qreal hostHeight = s_hostFrame ? s_hostFrame().height() : view.height();
    const int d = int(view.height() - hostHeight);
    const qreal contentHeight = kContentHeight * ZeltoUtils::ipadScale();
    // The content sits directly below the built layout, inside the header.
    content->setFrame(QRectF(view.x(), layoutHeight, view.width(), contentHeight));

    const qreal toolbarHeight = page->tbrMain() ? page->tbrMain()->frame().height() : 0;
    const QRectF h = header->frame();
    // The header spans the page height minus the toolbar, so the header and content scroll
    // together.
    header->setFrame(QRectF(h.x(), h.y(), h.width(), view.height() - toolbarHeight));
    // Example: a layout height of 100, d of 0 and a content height of 500 give a content height of
    // (100 + 0 + 500) × 1.1 = 660.
    header->setContentSize(QSizeF(h.width(), (layoutHeight + d + contentHeight) * 1.1));
    header->setScrollEnabled(true);
    // The content is added back into the header, and its own scrolling is turned off so only the
    // header scrolls.
    header->addSubview(content);
    content->setScrollEnabled(false);
    content->setBounces(false);
}

void ProfileMaker::renderfooter()
{
    UIView* pageView = page ? page->view() : nullptr;
    UIScrollView* footer = page ? page->footerView() : nullptr;
    UIScrollView* header = page ? page->headerView() : nullptr;
    if (!pageView || !footer || !header)
        return;
    // A re-render builds the footer afresh instead of stacking another layout on it.
    footer->removeAllSubviews();

    const QRectF view = pageView->frame();
    // For an unknown profile name, the footer stays empty but is still placed.
    if (const NorvikProfileElementPtr profile = NorvikProfileManager::getInstance().findProfile(footerProfile_))
        initAsProfileName(footer, *profile, int(view.width()), int(view.height()), 0, fromLocalVariableProvidor, page, 0);

    const QRectF f = footer->frame();
    const QRectF h = header->frame();
    const qreal toolbarHeight = page->tbrMain() ? page->tbrMain()->frame().height() : 0;
    // The header is shortened by the footer's height, plus 20.
    header->setFrame(QRectF(h.x(), h.y(), h.width(), h.height() - f.height() + 20));
    // Example: a view height of 800, a toolbar of 50 and a footer of 60 place the footer at y =
    // 690, just above the toolbar.
    footer->setFrame(QRectF(f.x(), view.height() - toolbarHeight - f.height(), f.width(), f.height()));
    pageView->addSubview(footer);
}
