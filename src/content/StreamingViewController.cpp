#include "content/StreamingViewController.h"

#include "foundation/MobileSettings.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "platform/PersianFonts.h"
#include "platform/StreamPlayer.h"
#include "platform/ToolbarButton.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"
#include "toolkit/ProfileMaker.h"

#include <QGuiApplication>

namespace {

constexpr double kHeaderHeight = 50;
constexpr double kToolbarHeight = 44;
constexpr double kStatusHeight = 36;
constexpr double kIpadContentTop = 126;

} // namespace

StreamingViewController::StreamingViewController(const QString& videoUrl, QObject* parent)
    : QObject(parent)
    , m_videoUrl(videoUrl)
{
}

StreamingViewController::~StreamingViewController()
{
    removeNotification();
    // A screen that goes without closing still ends its stream.
    if (StreamPlayer::sharedPlayer().delegate() == this)
        stopPlaying();
    // A view never presented is ours; a presented one owns this screen and is going already.
    if (!m_presented && m_view)
        delete m_view.data();
}

UIView* StreamingViewController::view()
{
    if (!m_view) {
        loadView();
        viewDidLoad();
    }
    return m_view;
}

// The screen's layout: header picture and caption, the player area, the status
// line under it, and the toolbar with the back button.
void StreamingViewController::loadView()
{
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    const double width = screen.width();
    const double height = screen.height();
    m_view = new UIView();
    m_view->setFrame(QRectF(0, 0, width, height));
    m_view->setLayerContents(ProfileMaker::bundleImage(QStringLiteral("master_list_back.jpg")));
    m_headerImage = new UIImageView(m_view);
    m_headerImage->setFrame(QRectF(0, 0, width, kHeaderHeight));
    m_headerImage->setImage(ProfileMaker::bundleImage(QStringLiteral("header.png")));
    m_captionLabel = new UITextView(m_view);
    m_captionLabel->setFrame(QRectF(10, 10, width - 20, kHeaderHeight - 10));
    m_captionLabel->setText(QStringLiteral("پخش آنلاین"));
    m_captionLabel->setTextFont(PersianFonts::byekan(18));
    m_captionLabel->setTextAlignment(Qt::AlignHCenter);

    const double contentTop = ZeltoUtils::isIpad() ? kIpadContentTop : kHeaderHeight;
    const double statusTop = height - kToolbarHeight - kStatusHeight;
    m_playerAreaView = new UIView(m_view);
    m_playerAreaView->setFrame(QRectF(0, contentTop, width, statusTop - contentTop));
    m_playerAreaView->setBackgroundColor(QColor(Qt::black));
    m_statusLabel = new UITextView(m_view);
    m_statusLabel->setFrame(QRectF(10, statusTop + 6, width - 20, kStatusHeight - 6));
    m_statusLabel->setTextFont(PersianFonts::byekan(18));
    m_statusLabel->setTextAlignment(Qt::AlignHCenter);
    m_statusLabel->setText(QString::fromUtf8(kRefusedText));

    m_tbrMain = new UIView(m_view);
    m_tbrMain->setFrame(QRectF(0, height - kToolbarHeight, width, kToolbarHeight));
    m_closeButton = makeToolbarButton(m_tbrMain, QStringLiteral("بازگشت"), QRectF(width / 2, 0, width / 2, kToolbarHeight),
        [this] { closeAction(); });

    const auto& theme = MobileSettings::getInstance().defaultTheme();
    if (theme) {
        m_captionLabel->setTextColor(ZeltoUtils::UIColorFromRGB(int(theme->_TitleColor() & 0xFFFFFF)));
        m_tbrMain->setBackgroundColor(ZeltoUtils::UIColorFromRGB(int(theme->_MenuBackColorHi() & 0xFFFFFF)));
    }
    if (ZeltoUtils::isIpad()) {
        m_headerImage->setFrame(QRectF(0, 0, width, kHeaderHeight * 2));
        m_captionLabel->setFrame(QRectF(10, 20, width - 20, (kHeaderHeight - 10) * 2));
    }
}

void StreamingViewController::viewDidLoad()
{
    m_stateObserver = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
        &StreamingViewController::applicationStateChanged);
    initSDK();
    startPlaying();
}

void StreamingViewController::presentOn(QWidget* hostView)
{
    if (!hostView) {
        deleteLater();
        return;
    }
    QWidget* over = hostView->parentWidget() ? hostView->parentWidget() : hostView;
    UIView* shown = view();
    setParent(shown);
    m_presented = true;
    shown->setParent(over);
    shown->setFrame(QRectF(QPointF(0, 0), over->size()));
    shown->show();
    shown->raise();
}

void StreamingViewController::initSDK()
{
    StreamPlayer& player = StreamPlayer::sharedPlayer();
    player.setDelegate(this);
    player.setAutoPlayAfterOpen(true);
    player.setVideoContainer(m_playerAreaView);
    player.setScreenType(0);
}

void StreamingViewController::startPlaying()
{
    if (StreamPlayer::sharedPlayer().openMedia(m_videoUrl))
        setStatus(QString::fromUtf8(kOpeningText));
}

void StreamingViewController::stopPlaying()
{
    StreamPlayer& player = StreamPlayer::sharedPlayer();
    player.setDelegate(nullptr);
    player.stop();
}

void StreamingViewController::removeNotification()
{
    disconnect(m_stateObserver);
}

void StreamingViewController::closeAction()
{
    stopPlaying();
    removeNotification();
    if (!m_view)
        return;
    UIView::removeFromSuperview(m_view);
    // The view owns the screen; the deletion waits for the tap being handled.
    m_view->deleteLater();
}

void StreamingViewController::appResignActive()
{
    stopPlaying();
}

void StreamingViewController::appBecomeActive()
{
    closeAction();
}

// A desktop window that merely loses the focus stays in the foreground; only
// hiding or suspending the application leaves it.
void StreamingViewController::applicationStateChanged(Qt::ApplicationState state)
{
    const bool background = state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
    if (background && !m_inBackground) {
        m_inBackground = true;
        appResignActive();
    } else if (state == Qt::ApplicationActive && m_inBackground) {
        m_inBackground = false;
        appBecomeActive();
    }
}

bool StreamingViewController::shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation) const
{
    return orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight;
}

void StreamingViewController::setStatus(const QString& text)
{
    if (m_statusLabel)
        m_statusLabel->setText(text);
}

void StreamingViewController::streamPlayerOpenFailed()
{
    ZeltoUtils::showMessageDialog(QString::fromUtf8(kNetworkErrorText));
}

void StreamingViewController::streamPlayerReadyToPlay()
{
    setStatus(QString::fromUtf8(kReadyText));
}

void StreamingViewController::streamPlayerBufferingPercent(int percent)
{
    setStatus(StringUtils::westernToPersianNumbers(QStringLiteral("%1%").arg(percent)));
}

void StreamingViewController::streamPlayerMediaPosition(quint64 ms)
{
    setStatus(StringUtils::westernToPersianNumbers(QStringLiteral(" %1").arg(ms / 1000)));
}
