#include "portal/OldServicesListPage.h"

#include "foundation/GroupItem.h"
#include "foundation/MobileSettings.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "pages/AspectFitImageView.h"
#include "platform/DeviceInfo.h"
#include "platform/ImageDecoder.h"
#include "platform/PersianFonts.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "portal/MobileServiceRunner.h"
#include "toolkit/ProfileMaker.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>

namespace {

constexpr double kHeaderHeight = 44;
constexpr double kToolbarHeight = 44;
// Icons stand at the right edge, this far in, so that the screen's edge never
// seems to cut them.
constexpr double kIconMargin = 4;

QRectF iconFrame(double screenWidth, double side)
{
    return QRectF(screenWidth - side - (side > 0 ? kIconMargin : 0), 0, side, side);
}

QColor themeColor(uint32_t rgb)
{
    return ZeltoUtils::UIColorFromRGB(int(rgb & 0xFFFFFF));
}

const Theme& theme()
{
    static const Theme none;
    const auto& t = MobileSettings::getInstance().defaultTheme();
    return t ? *t : none;
}

} // namespace

OldServicesListPage::OldServicesListPage(const QString& nibName, QObject* parent)
    : PortalViewController(nibName, parent)
{
}

int OldServicesListPage::rowHeight(double screenWidth)
{
    const QSizeF line = PersianFonts::measure(QStringLiteral("ss"), PersianFonts::byekan(22),
        QSizeF(std::max(0.0, screenWidth - 20), 10000), PersianFonts::Wrap::Word);
    return int(line.height() + 25);
}

// The "ServicesListPage" layout: header picture with the caption, the list,
// and the footer toolbar with the back button.
void OldServicesListPage::loadView()
{
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    auto* root = new UIView();
    root->setFrame(QRectF(0, 0, screen.width(), screen.height()));
    setView(root);
    m_backgroundImage = new UIImageView(root);
    m_backgroundImage->setFrame(root->bounds());
    m_headerImage = new UIImageView(root);
    m_headerImage->setFrame(QRectF(0, 0, screen.width(), kHeaderHeight));
    m_headerImage->setImage(ProfileMaker::bundleImage(QStringLiteral("header.png")));
    m_captionLabel = new UITextView(root);
    m_captionLabel->setFrame(QRectF(10, 8, screen.width() - 20, kHeaderHeight - 8));
    m_scvMain = new UIScrollView(root);
    m_scvMain->setFrame(QRectF(0, kHeaderHeight, screen.width(), screen.height() - kHeaderHeight - kToolbarHeight));
    m_footerToolbar = new UIView(root);
    m_footerToolbar->setFrame(QRectF(0, screen.height() - kToolbarHeight, screen.width(), kToolbarHeight));
    m_toolbarImage = new UIImageView(m_footerToolbar);
    m_toolbarImage->setFrame(m_footerToolbar->bounds());
    m_btnActionBack = new UIButton(m_footerToolbar);
    m_backTitle = new UITextView(m_btnActionBack);
    m_backTitle->setText(QStringLiteral("بازگشت"));
    m_backTitle->setTextAlignment(Qt::AlignHCenter);
    m_backTitle->setTextFont(PersianFonts::byekan(18));
    m_backTitle->setTextColor(Qt::white);
    m_backTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_btnActionBack->addTarget([this](UIButton*) { btnActionBack(); }, UIButton::Event::TouchUpInside);
}

void OldServicesListPage::viewDidLoad()
{
    initialize();
    showIcons(DeviceInfo::instance().orientation());
    // The rows come after the icons were squared, as the table makes them
    // after its screen has loaded: each icon keeps the side its row gives it.
    buildRows();
}

void OldServicesListPage::initialize()
{
    if (m_services.size() == 1)
        runService(0);
    const Theme& t = theme();
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    m_footerToolbar->setBackgroundColor(themeColor(t._MenuBackColorHi()));
    if (MobileSettings::getInstance().programType() == 1 && m_toolbarImage)
        m_toolbarImage->setImage(ProfileMaker::bundleImage(QStringLiteral("downToolbar.png")));
    view()->setLayerContents(ProfileMaker::bundleImage(QStringLiteral("master_list_back.jpg")));
    m_captionLabel->setTextFont(PersianFonts::byekan(18));
    m_captionLabel->setTextColor(themeColor(t._TitleColor()));
    m_captionLabel->setTextAlignment(Qt::AlignHCenter);
    m_captionLabel->setText(StringUtils::arabicToPersianCharachters(m_title));
    const double backWidth = screen.width() / 2;
    m_btnActionBack->setFrame(QRectF(screen.width() - backWidth, 0, backWidth, kToolbarHeight));
    m_backTitle->setFrame(QRectF(0, 8, backWidth, kToolbarHeight - 8));
    if (ZeltoUtils::isIpad()) {
        const QRectF h = m_headerImage->frame();
        m_headerImage->setFrame(QRectF(h.x(), h.y(), h.width(), h.height() * 2));
        const QRectF c = m_captionLabel->frame();
        m_captionLabel->setFrame(QRectF(c.x(), c.y() * 2, c.width(), c.height() * 2));
        const QRectF m = m_scvMain->frame();
        m_scvMain->setFrame(QRectF(m.x(), 126, m.width(), m_footerToolbar->frame().y() - 126));
    }
    m_iconImages.clear();
    m_iconImages.reserve(m_services.size());
}

void OldServicesListPage::buildRows()
{
    const double width = ZeltoUtils::getDynamicScreenSize().width();
    double y = 0;
    for (int row = 0; row < m_services.size(); ++row) {
        UIView* cell = cellForRow(row, width);
        cell->setFrame(QRectF(0, y, width, cell->frame().height()));
        m_scvMain->addSubview(cell);
        y += cell->frame().height();
        m_rows.append(cell);
    }
    m_scvMain->setContentSize(QSizeF(width, y));
}

UIView* OldServicesListPage::cellForRow(int row, double width)
{
    const MobileServiceItem& service = *m_services.at(row);
    const int g = rowHeight(width);
    auto* cell = new UIButton();
    cell->setTag(row);
    cell->setFrame(QRectF(0, 0, width, g));
    auto* background = new UIImageView(cell);
    background->setImage(ProfileMaker::bundleImage(QStringLiteral("menu_item.png")));
    background->setFrame(QRectF(0, 0, width, g));
    background->setTag(row * 100);
    if (row % 2 == 1) {
        auto* half = new QGraphicsOpacityEffect(background);
        half->setOpacity(0.5);
        background->setGraphicsEffect(half);
    }
    auto* selected = new UIImageView(cell);
    selected->setImage(ProfileMaker::bundleImage(QStringLiteral("menu_item_selected.png")));
    selected->setFrame(QRectF(0, 0, width, g));
    selected->hide();
    m_selectedBackgrounds.append(selected);
    QImage icon;
    if (service.hasIcon() && !service.icon().isEmpty())
        icon = ImageDecoder::fromData(ZeltoUtils::dataFromBase64EncodedString(service.icon()));
    else
        icon = ProfileMaker::bundleImage(
            QStringLiteral("%1.bon").arg(m_showPlace == GroupItem::_UpdateId() ? 0 : service.serverID()));
    auto* iconView = new AspectFitImageView(cell);
    iconView->setImage(icon);
    const double side = icon.isNull() ? 0 : std::min<double>(g, icon.width());
    iconView->setFrame(iconFrame(width, side));
    m_iconImages.append(iconView);
    auto* title = new UITextView(cell);
    title->setText(service.description());
    title->setTextFont(PersianFonts::byekan(22));
    title->setTextColor(themeColor(theme()._ListTextColor()));
    title->setTextAlignment(Qt::AlignRight);
    title->setFrame(QRectF(0, 0, std::max(0.0, width - 1.2 * side), g));
    for (QWidget* child : cell->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    cell->addTarget([this, row](UIButton*) {
        selectRow(row);
        runService(row);
    }, UIButton::Event::TouchUpInside);
    return cell;
}

void OldServicesListPage::selectRow(int row)
{
    for (int i = 0; i < m_selectedBackgrounds.size(); ++i)
        m_selectedBackgrounds.at(i)->setVisible(i == row);
}

void OldServicesListPage::showIcons(DeviceOrientation)
{
    const double width = ZeltoUtils::getDynamicScreenSize().width();
    const int side = rowHeight(width);
    for (UIImageView* icon : m_iconImages)
        icon->setFrame(iconFrame(width, side));
}

void OldServicesListPage::runService(int row)
{
    if (row >= 0 && row < m_services.size())
        MobileServiceRunner::showService(m_services.at(row));
}

void OldServicesListPage::btnActionBack()
{
    dismissModalViewControllerAnimated(true);
}

bool OldServicesListPage::shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation)
{
    if (MobileSettings::getInstance().rotationMode())
        return orientation != DeviceOrientation::PortraitUpsideDown;
    return orientation == DeviceOrientation::Portrait;
}
