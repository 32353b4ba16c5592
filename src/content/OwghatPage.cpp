#include "content/OwghatPage.h"

#include "content/PrayTimes.h"
#include "foundation/MobileSettings.h"
#include "foundation/PersianCalendar.h"
#include "foundation/ZeltoUtils.h"
#include "pages/PageHost.h"
#include "platform/PersianFonts.h"
#include "platform/ToolbarButton.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"
#include "toolkit/ProfileMaker.h"

#include <algorithm>

namespace {

constexpr double kHeaderHeight = 50;
constexpr double kToolbarHeight = 44;

} // namespace

OwghatPage::OwghatPage(QObject* parent)
    : QObject(parent)
{
}

OwghatPage::~OwghatPage()
{
    if (m_view && !m_view->parentWidget())
        delete m_view.data();
}

QString OwghatPage::timesText()
{
    const Date today = PersianCalendar::getToday();
    const PrayTimes table;
    const std::optional<PrayTime> day = table.getTimes(today);
    auto time = [&](const ZeltoTime& (PrayTime::*of)() const) { return day ? ((*day).*of)().description() : QString(); };
    const QChar nl(u'\n');
    return QStringLiteral("تاریخ: ") + today.description() + nl
        + QStringLiteral("اذان صبح: ") + time(&PrayTime::time1) + nl
        + QStringLiteral("طلوع آفتاب: ") + time(&PrayTime::time2) + nl
        + QStringLiteral("اذان ظهر: ") + time(&PrayTime::time3) + nl
        + QStringLiteral("غروب آفتاب: ") + time(&PrayTime::time4) + nl
        + QStringLiteral("اذان مغرب: ") + time(&PrayTime::time5) + nl
        + QStringLiteral("نيمه شب: ") + time(&PrayTime::time6) + nl;
}

// The "OwghatPage" layout: header picture and caption, the times, and the
// toolbar with its back button.
UIView* OwghatPage::view()
{
    if (m_view)
        return m_view;
    // The page covers its host, which on the home screen is the screen less the top strip.
    QRectF screen = ZeltoUtils::getScreenSize();
    if (const QWidget* host = PageHost::hostView(); host && host->height() > 0)
        screen.setHeight(std::min(screen.height(), qreal(host->height())));
    m_view = new UIView();
    m_view->setFrame(QRectF(0, 0, screen.width(), screen.height()));
    m_headerImage = new UIImageView(m_view);
    m_headerImage->setFrame(QRectF(0, 0, screen.width(), kHeaderHeight));
    m_headerImage->setImage(ProfileMaker::bundleImage(QStringLiteral("header.png")));
    m_captionLabel = new UITextView(m_view);
    m_captionLabel->setFrame(QRectF(10, 10, screen.width() - 20, kHeaderHeight - 10));
    m_captionLabel->setText(QStringLiteral("اوقات شرعی"));
    m_captionLabel->setTextFont(PersianFonts::byekan(18));
    m_captionLabel->setTextAlignment(Qt::AlignHCenter);
    m_text = new UITextView(m_view);
    m_text->setFrame(QRectF(10, kHeaderHeight + 10, screen.width() - 20, screen.height() - kHeaderHeight - kToolbarHeight - 20));
    m_tbrMain = new UIView(m_view);
    m_tbrMain->setFrame(QRectF(0, screen.height() - kToolbarHeight, screen.width(), kToolbarHeight));
    m_backButton = makeToolbarButton(m_tbrMain, QStringLiteral("بازگشت"),
        QRectF(screen.width() / 2, 0, screen.width() / 2, kToolbarHeight), [this] { prevPage(); });
    viewDidLoad();
    return m_view;
}

void OwghatPage::viewDidLoad()
{
    m_text->setText(timesText());
    m_text->setTextFont(PersianFonts::byekan(int(22 * ZeltoUtils::ipadFontScale())));
    const auto& theme = MobileSettings::getInstance().defaultTheme();
    if (theme) {
        m_captionLabel->setTextColor(ZeltoUtils::UIColorFromRGB(int(theme->_TitleColor() & 0xFFFFFF)));
        m_tbrMain->setBackgroundColor(ZeltoUtils::UIColorFromRGB(int(theme->_MenuBackColorHi() & 0xFFFFFF)));
    }
    m_view->setLayerContents(ProfileMaker::bundleImage(QStringLiteral("master_list_back.jpg")));
    if (ZeltoUtils::isIpad()) {
        const QRectF h = m_headerImage->frame();
        m_headerImage->setFrame(QRectF(h.x(), h.y(), h.width(), h.height() * 2));
        const QRectF c = m_captionLabel->frame();
        m_captionLabel->setFrame(QRectF(c.x(), c.y() * 2, c.width(), c.height() * 2));
        const QRectF t = m_text->frame();
        m_text->setFrame(QRectF(t.x(), 126, t.width(), m_tbrMain->frame().y() - 126));
    }
}

void OwghatPage::prevPage()
{
    if (m_view)
        UIView::removeFromSuperview(m_view);
    if (s_backToPortal)
        s_backToPortal();
    // The page was made for this one showing; it goes with its view.
    deleteLater();
}
