#include "portal/CaledarPageViewController.h"

#include "content/EventManager.h"
#include "foundation/Clock.h"
#include "foundation/MobileSettings.h"
#include "foundation/PersianCalendar.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "platform/ToolbarButton.h"
#include "platform/UIActivityIndicatorView.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"
#include "platform/WebView.h"
#include "toolkit/ProfileMaker.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>

#include <algorithm>

namespace {

constexpr double kHeaderHeight = 50;
constexpr double kToolbarHeight = 44;
constexpr double kMargin = 10;
// Of the room between the header and the toolbar, the page takes this share; the events the rest.
constexpr double kPageShare = 0.6;
constexpr double kSpinnerSide = 37;
// The page's paper, shown in its place until the page itself is there.
constexpr int kPaperColour = 0xF4EFE6;
// The page's greeting, asked for as soon as the page is asked for. The blank
// document that stands before the page may still be the one that runs it, so
// only a document that has the greeting is asked; the page greets itself too,
// once its document is ready.
const QString kGreeting = QStringLiteral("if (typeof salam === 'function') salam();");

// The events of one day, kept until the date changes.
struct DaysEvents {
    QDate day;
    QString text;
};
std::optional<DaysEvents> s_events;

} // namespace

CaledarPageViewController::CaledarPageViewController(QObject* parent)
    : PortalViewController(QString::fromLatin1(kNibName), parent)
{
}

CaledarPageViewController::~CaledarPageViewController() = default;

QString CaledarPageViewController::eventsText()
{
    const QDate today = Clock::today();
    if (!s_events || s_events->day != today) {
        PersianCalendar::initialize();
        s_events = DaysEvents { today, EventManager::getInstance().getEvents(PersianCalendar::getToday()) };
    }
    return s_events->text;
}

void CaledarPageViewController::resetForTesting()
{
    s_events.reset();
}

bool CaledarPageViewController::isAllowedUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QString resources = PlatformPaths::instance().resourcesDir();
    if (resources.isEmpty())
        return false;
    const QString root = QFileInfo(resources).canonicalFilePath();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // A missing file has no canonical path; one that exists must lie inside the folder.
    return !root.isEmpty() && !file.isEmpty() && file.startsWith(root + QLatin1Char('/'));
}

std::optional<CaledarPageViewController::BridgeCall> CaledarPageViewController::parseBridgeUrl(const QString& url)
{
    if (!url.startsWith(QLatin1String(kBridgeScheme)))
        return std::nullopt;
    const QStringList parts = url.split(QLatin1Char(':'));
    if (parts.size() < 4)
        return std::nullopt;
    BridgeCall call;
    call.functionName = parts[1];
    call.callbackId = parts[2].toInt();
    // The arguments are escaped, so any ":" left in them belongs to them.
    const QByteArray json = QByteArray::fromPercentEncoding(url.section(QLatin1Char(':'), 3).toUtf8());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
    if (error.error == QJsonParseError::NoError && document.array().size() == 1)
        call.arguments = document.array().first();
    return call;
}

bool CaledarPageViewController::shouldStartLoadWithRequest(const QUrl& url)
{
    const QString text = url.toString(QUrl::FullyEncoded);
    if (text.startsWith(QLatin1String(kBridgeScheme))) {
        if (const auto call = parseBridgeUrl(text))
            handleCall(call->functionName, call->callbackId, call->arguments);
        return false;
    }
    return isAllowedUrl(url);
}

void CaledarPageViewController::handleCall(const QString&, int, const QJsonValue&)
{
}

void CaledarPageViewController::returnResult(int callbackId, std::initializer_list<QJsonValue> values)
{
    if (callbackId == 0)
        return;
    QJsonArray result;
    for (const QJsonValue& value : values) {
        if (value.isUndefined())
            break;
        result.append(value);
    }
    const QString script = QStringLiteral("NativeBridge.resultForCallback(%1,%2);")
                               .arg(callbackId)
                               .arg(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)));
    QTimer::singleShot(0, this, [this, script] { returnResultAfterDelay(script); });
}

void CaledarPageViewController::returnResultAfterDelay(const QString& script)
{
    runScript(script);
}

void CaledarPageViewController::runScript(const QString& script)
{
    if (m_webView)
        m_webView->runJavaScript(script);
}

void CaledarPageViewController::alertViewClickedButtonAtIndex(int buttonIndex)
{
    if (m_alertCallbackId != 0)
        returnResult(m_alertCallbackId, { QJsonValue(buttonIndex == 1) });
}

void CaledarPageViewController::prevPage()
{
    dismissModalViewControllerAnimated(true);
    // The screen was made for this one showing; the event that got here may be a tap on it.
    deleteLater();
}

bool CaledarPageViewController::shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation)
{
    if (orientation == DeviceOrientation::PortraitUpsideDown)
        return false;
    return MobileSettings::getInstance().rotationMode() != 0;
}

// The "CaledarPageViewController" layout, in code: header picture and caption,
// the page, today's events, and the toolbar with its back button.
void CaledarPageViewController::loadView()
{
    const QRectF screen = ZeltoUtils::getDynamicScreenSize();
    const bool ipad = ZeltoUtils::isIpad();
    const double headerHeight = ipad ? 2 * kHeaderHeight : kHeaderHeight;
    const double contentTop = ipad ? 126 : kHeaderHeight;
    const double toolbarTop = screen.height() - kToolbarHeight;
    auto* root = new UIView();
    root->setFrame(QRectF(0, 0, screen.width(), screen.height()));
    root->setLayerContents(ProfileMaker::bundleImage(QStringLiteral("master_list_back.jpg")));
    setView(root);

    auto* header = new UIImageView(root);
    header->setFrame(QRectF(0, 0, screen.width(), headerHeight));
    header->setImage(ProfileMaker::bundleImage(QStringLiteral("header.png")));
    auto* caption = new UITextView(root);
    caption->setFrame(QRectF(10, ipad ? 20 : 10, screen.width() - 20, headerHeight - (ipad ? 20 : 10)));
    caption->setText(QStringLiteral("تقویم"));
    caption->setTextFont(PersianFonts::byekan(18));
    caption->setTextAlignment(Qt::AlignHCenter);

    const double room = toolbarTop - contentTop;
    m_pageFrame = new UIView(root);
    m_pageFrame->setFrame(QRectF(0, contentTop, screen.width(), room * kPageShare));
    m_pageFrame->setBackgroundColor(ZeltoUtils::UIColorFromRGB(kPaperColour));
    m_waiting = new UIActivityIndicatorView(m_pageFrame);
    m_waiting->setFrame(QRectF((m_pageFrame->frameWidth() - kSpinnerSide) / 2,
        (m_pageFrame->frameHeight() - kSpinnerSide) / 2, kSpinnerSide, kSpinnerSide));
    m_waiting->startAnimating();
    m_lableMonasebat = new UITextView(root);
    m_lableMonasebat->setFrame(QRectF(kMargin, contentTop + room * kPageShare + kMargin / 2, screen.width() - 2 * kMargin,
        room * (1 - kPageShare) - kMargin));

    auto* toolbar = new UIView(root);
    toolbar->setFrame(QRectF(0, toolbarTop, screen.width(), kToolbarHeight));
    m_backButton = makeToolbarButton(toolbar, QStringLiteral("بازگشت"),
        QRectF(screen.width() / 2, 0, screen.width() / 2, kToolbarHeight), [this] { prevPage(); });

    if (const auto& theme = MobileSettings::getInstance().defaultTheme()) {
        caption->setTextColor(ZeltoUtils::UIColorFromRGB(int(theme->_TitleColor() & 0xFFFFFF)));
        toolbar->setBackgroundColor(ZeltoUtils::UIColorFromRGB(int(theme->_MenuBackColorHi() & 0xFFFFFF)));
    }
}

void CaledarPageViewController::viewDidLoad()
{
    showEvents();
    m_lableMonasebat->setTextFont(PersianFonts::font(QStringLiteral("Kamran"), 20));
    m_waiting->installEventFilter(this);
    followTheDay();
}

void CaledarPageViewController::showEvents()
{
    m_shownDay = Clock::today();
    // The computed days' titles are written with the Arabic yeh and kaf and
    // Western digits; the reader sees the Persian ones.
    m_lableMonasebat->setText(StringUtils::westernToPersianNumbers(StringUtils::arabicToPersianCharachters(eventsText())));
}

void CaledarPageViewController::followTheDay()
{
    // The day is looked at once it has surely turned, and the wait starts
    // again if it has not.
    if (!m_dayTimer) {
        m_dayTimer = new QTimer(this);
        m_dayTimer->setSingleShot(true);
        connect(m_dayTimer, &QTimer::timeout, this, [this] {
            if (Clock::today() != m_shownDay)
                showEvents();
            followTheDay();
        });
    }
    m_dayTimer->start(Clock::msecsToNextDayCheck());
}

bool CaledarPageViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The spinner is on the screen: the web engine may hold the window now.
    if (watched == m_waiting && event->type() == QEvent::Paint) {
        m_waiting->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { makeWebView(); });
    }
    return PortalViewController::eventFilter(watched, event);
}

void CaledarPageViewController::makeWebView()
{
    m_webView = new WebView(view());
    m_webView->setGeometry(m_pageFrame->geometry());
    m_webView->stackUnder(m_pageFrame);
    m_webView->show();
    // Every request of the page (its pictures, styles, frames) passes the
    // folder test; every navigation, the bridge's calls included, the
    // navigation test.
    m_webView->setRequestFilter(&CaledarPageViewController::isAllowedUrl);
    m_webView->setNavigationPolicy([this](const QUrl& url, bool) { return shouldStartLoadWithRequest(url); });
    connect(m_webView, &WebView::loadFinished, this, [this] { pageShown(); });
    // A missing page leaves the view empty; the events are shown all the same.
    const QString pagePath = PlatformPaths::instance().pathForResource(QStringLiteral("mycalendar"), QStringLiteral("htm"));
    if (pagePath.isNull()) {
        pageShown();
        return;
    }
    m_webView->load(QUrl::fromLocalFile(pagePath));
    runScript(kGreeting);
}

void CaledarPageViewController::pageShown()
{
    m_waiting->stopAnimating();
    m_pageFrame->hide();
}
