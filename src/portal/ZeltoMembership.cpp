#include "portal/ZeltoMembership.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/Menu.h"
#include "foundation/MobileSettings.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/DeviceInfo.h"
#include "platform/MessageComposeViewController.h"
#include "platform/PersianFonts.h"
#include "platform/ScrollingTextView.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"
#include "portal/BrindleViewController.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVersionNumber>

namespace {

const QStringList kInstructionLines {
    QStringLiteral("مراحل فعال‌سازی:"),
    QStringLiteral("- ارسال پیامک فعال‌سازی"),
    QStringLiteral("- رفتن به بخش پیامک‌ها در خود گوشی"),
    QStringLiteral("- کپی کردن جواب دریافتی پیامک"),
    QStringLiteral("- چسباندن جواب دریافتی در کادر متنی پایین"),
    QStringLiteral("- انتخاب گزینه فعال‌سازی"),
};
const QString kWarningTitle = QStringLiteral("هشدار");
const QString kEmptyReplyMessage = QStringLiteral("لطفا ابتدا گزینه فعال‌سازی را انتخاب نمایید");
const QString kOkButton = QStringLiteral("تایید");
const QString kNoNumberMessage
    = QStringLiteral("در پاسخ واردشده شماره تلفن همراه پیدا نشد. لطفا متن کامل پیامک پاسخ را وارد نمایید.");

// The right-to-left embedding mark that makes each instruction line run right to left.
constexpr char16_t kRightToLeftEmbedding = u'\u202B';

// The layout of the "Membership" interface, in points on a 320-wide screen.
const QString kSendCaption = QStringLiteral("ارسال پیامک فعال‌سازی");
const QString kConfirmCaption = QStringLiteral("فعال‌سازی");
const QString kBackCaption = QStringLiteral("بازگشت");
constexpr qreal kMargin = 10;
constexpr qreal kMessageTop = 20;
constexpr qreal kMessageHeight = 210;
constexpr qreal kButtonHeight = 40;
constexpr qreal kFieldHeight = 31;
constexpr qreal kGap = 12;
const QColor kButtonColour { 0x0B, 0x6E, 0x79 };

QColor themeColour(uint32_t (Theme::*field)() const, const QColor& fallback)
{
    const auto& theme = MobileSettings::getInstance().defaultTheme();
    return theme ? ZeltoUtils::UIColorFromRGB(int(((*theme).*field)())) : fallback;
}

} // namespace

ZeltoMembership::ZeltoMembership(const QString& nibName, QObject* parent)
    : PortalViewController(nibName, parent)
{
}

ZeltoMembership::~ZeltoMembership()
{
    if (m_composer)
        m_composer->setMessageComposeDelegate(nullptr);
}

QString ZeltoMembership::fallbackMessage()
{
    return MobileSettings::smsFallbackMessage();
}

QString ZeltoMembership::fallbackNumber()
{
    return MobileSettings::smsFallbackNumber();
}

QString ZeltoMembership::deviceName()
{
    return ZeltoUtils::isIpad() ? QStringLiteral("iPad") : QStringLiteral("iPhone");
}

QString ZeltoMembership::messageBody(const QString& message)
{
    return message + QLatin1Char(':') + deviceName();
}

QString ZeltoMembership::mobileNumberFromReply(const QString& reply)
{
    // An Iranian mobile number: 09 and nine more digits.
    static const QRegularExpression mobileNumber(QStringLiteral("^09[0-9]{9}$"));
    const QString part = reply.split(QLatin1Char(',')).constLast().trimmed();
    if (part.isEmpty())
        return QString();
    const QString number = StringUtils::persianToWesternNumbers(part);
    return mobileNumber.match(number).hasMatch() ? number : QString();
}

QString ZeltoMembership::instructionsText()
{
    QString text;
    for (const QString& line : kInstructionLines)
        text += QLatin1Char('\n') + QChar(kRightToLeftEmbedding) + line;
    return text;
}

void ZeltoMembership::loadView()
{
    auto* screen = new UIView();
    screen->setFrame(ZeltoUtils::getDynamicScreenSize());
    screen->setBackgroundColor(QColor(Qt::white));
    setView(screen);
    const qreal width = screen->frame().width() - 2 * kMargin;

    // The instructions wrap at the screen's width and scroll (wheel and drag) when they outgrow their box.
    m_message = new ScrollingTextView();
    m_message->setFrame(QRectF(kMargin, kMessageTop, width, kMessageHeight));
    m_message->setTextFont(PersianFonts::byekan(int(15 * ZeltoUtils::ipadFontScale())));
    m_message->setTextAlignment(Qt::AlignRight);
    screen->addSubview(m_message);

    qreal top = kMessageTop + kMessageHeight + kGap;
    m_sendButton = addButton(QRectF(kMargin, top, width, kButtonHeight), kSendCaption, &ZeltoMembership::sendSMS);
    top += kButtonHeight + kGap;

    m_text = new TextField();
    m_text->setFrame(QRectF(kMargin, top, width, kFieldHeight));
    m_text->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_text->setTextAlignment(Qt::AlignRight);
    screen->addSubview(m_text);
    top += kFieldHeight + kGap;

    const qreal half = (width - kGap) / 2;
    m_confirmButton = addButton(QRectF(kMargin + half + kGap, top, half, kButtonHeight), kConfirmCaption,
        &ZeltoMembership::setField);
    m_backButton = addButton(QRectF(kMargin, top, half, kButtonHeight), kBackCaption, &ZeltoMembership::prevPage);
    screen->installEventFilter(this);
}

UIButton* ZeltoMembership::addButton(const QRectF& frame, const QString& caption,
    void (ZeltoMembership::*action)(UIButton*))
{
    auto* button = new UIButton();
    button->setFrame(frame);
    button->setBackgroundColor(themeColour(&Theme::_MenuBackColorHi, kButtonColour));
    auto* label = new UITextView();
    label->setText(caption);
    label->setTextFont(PersianFonts::byekan(int(16 * ZeltoUtils::ipadFontScale())));
    // The caption's line stands in the middle of the button.
    const qreal line = std::min(frame.height(), label->sizeThatFits(frame.size()).height());
    label->setFrame(QRectF(0, (frame.height() - line) / 2, frame.width(), line));
    label->setTextColor(QColor(Qt::white));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->addSubview(label);
    button->addTarget([this, action](UIButton* sender) { (this->*action)(sender); }, UIButton::Event::TouchUpInside);
    view()->addSubview(button);
    return button;
}

void ZeltoMembership::viewDidLoad()
{
    m_message->setText(instructionsText());
}

bool ZeltoMembership::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the screen's own destruction sends events too, and its
    // view is then no longer a view.
    if (event->type() == QEvent::MouseButtonPress && watched == view())
        touchesBegan();
    return PortalViewController::eventFilter(watched, event);
}

void ZeltoMembership::touchesBegan()
{
    if (m_text)
        m_text->lineEdit()->clearFocus();
}

void ZeltoMembership::sendSMS(UIButton*)
{
    if (!MessageComposeViewController::canSendText())
        return;
    const MobileSettings& settings = MobileSettings::getInstance();
    presentComposer(messageBody(settings.smsMessage()), settings.smsNumber(), view());
}

void ZeltoMembership::sendMessage(const QString& message, const QString& phoneNumber)
{
    QString body = message;
    QString recipient = phoneNumber;
    if (body.isEmpty()) {
        body = fallbackMessage();
        recipient = fallbackNumber();
    }
    if (!MessageComposeViewController::canSendText())
        return;
    PortalViewController* host = BrindleViewController::getInstance();
    presentComposer(messageBody(body), recipient, host ? host->view() : nullptr);
}

void ZeltoMembership::composeForCommand(const QString& message, const QString& phoneNumber)
{
    auto* screen = new ZeltoMembership();
    screen->m_goesWithComposer = true;
    screen->sendMessage(message, phoneNumber);
    if (!screen->m_composer)
        screen->deleteLater();
}

void ZeltoMembership::presentComposer(const QString& body, const QString& recipient, QWidget* presenter)
{
    auto* composer = new MessageComposeViewController();
    composer->setBody(body);
    composer->setRecipients({ recipient });
    composer->setMessageComposeDelegate(this);
    m_composer = composer;
    composer->presentOver(presenter, true);
}

void ZeltoMembership::messageComposeViewControllerDidFinishWithResult(MessageComposeViewController* controller,
    MessageComposeResult)
{
    // Whatever the user did with the message, nothing is recorded here.
    controller->dismiss(false);
    if (m_goesWithComposer)
        deleteLater();
}

void ZeltoMembership::setField(UIButton*)
{
    const QString reply = m_text ? m_text->text() : QString();
    const QString number = mobileNumberFromReply(reply);
    if (number.isEmpty()) {
        // A reply without a number would sign the user up with none.
        auto* alert = new AlertView(kWarningTitle, reply.isEmpty() ? kEmptyReplyMessage : kNoNumberMessage, nullptr, kOkButton);
        alert->setDeleteOnDismiss(true);
        alert->showAlert();
        return;
    }
    // The store tells the user how it went; only a stored row signs the user
    // up, so after a failure the screen stays for another try.
    if (!DatabaseHelper().setActivation(number))
        return;
    s_isMembership = true;
    MobileSettings& settings = MobileSettings::getInstance();
    settings.setActivate(true);
    settings.setMobileNo(number);
    UIView::removeFromSuperview(view());
    if (QVersionNumber::fromString(DeviceInfo::instance().systemVersion()) < QVersionNumber(5)) {
        showPortal();
        return;
    }
    deleteLater();
}

void ZeltoMembership::prevPage(UIButton*)
{
    s_isMembership = true;
    leave();
}

void ZeltoMembership::leave()
{
    UIView::removeFromSuperview(view());
    deleteLater();
}

void ZeltoMembership::showPortal()
{
    const auto& menu = MobileSettings::getInstance().defaultMenu();
    const int menuType = menu ? menu->_MenuType() : Menu::MENU_TYPE_DOWN;
    auto* home = new BrindleViewController(BrindleViewController::nibNameFor(menuType, ZeltoUtils::isIpad()));
    view()->addSubview(home->view());
    presentModalViewController(home, true);
}

bool ZeltoMembership::shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation)
{
    return orientation != DeviceOrientation::PortraitUpsideDown && MobileSettings::getInstance().rotationMode() != 0;
}
