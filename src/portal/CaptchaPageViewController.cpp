#include "portal/CaptchaPageViewController.h"

#include "foundation/MobileSettings.h"
#include "foundation/StringUtils.h"
#include "foundation/Theme.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/KeyboardInSight.h"
#include "platform/PersianFonts.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"
#include "portal/Corvel0WebRequestManager.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>

#include <algorithm>

namespace {

// The layout below the picture, in points on a 320-wide screen; the field's
// top follows the tablet scale, the rest follows the field.
constexpr qreal kMargin = 10;
constexpr qreal kPromptGap = 8;
constexpr qreal kPromptHeight = 26;
constexpr qreal kFieldTop = 200;
constexpr qreal kFieldHeight = 31;
constexpr qreal kButtonHeight = 40;
constexpr qreal kGap = 12;
// The picture stands this far from either side of the screen.
constexpr qreal kPictureInset = 20;
const QColor kButtonColour { 0x0B, 0x6E, 0x79 };

QColor buttonColour()
{
    const auto& theme = MobileSettings::getInstance().defaultTheme();
    return theme ? ZeltoUtils::UIColorFromRGB(int(theme->_MenuBackColorHi())) : kButtonColour;
}

// The picture of the data URL "data:image/png;base64,<text>"; a null image
// when the text is not Base64 of a picture.
QImage pictureOf(const QString& text)
{
    const QByteArray bytes = ZeltoUtils::dataFromBase64EncodedString(text.trimmed());
    QImage picture;
    if (!bytes.isNull())
        picture.loadFromData(bytes, "PNG");
    return picture;
}

} // namespace

CaptchaPageViewController::CaptchaPageViewController(const QString& image, const QString& captchaKey,
    std::shared_ptr<Corvel0WebRequestManager> client, QObject* parent)
    : PortalViewController(kNibName, parent)
    , m_image(image)
    , m_captchaKey(captchaKey)
    , m_client(std::move(client))
{
}

CaptchaPageViewController::~CaptchaPageViewController()
{
    // A screen that goes with its host, not by its client's leave, ends the
    // client's captcha all the same.
    if (m_left || !m_client)
        return;
    m_left = true;
    m_client->endCaptcha();
}

void CaptchaPageViewController::showCaptcha(const QString& image, const QString& captchaKey)
{
    m_image = image;
    m_captchaKey = captchaKey;
    if (!isViewLoaded())
        return;
    m_captchaImage->setImage(pictureOf(m_image));
    m_captchaText->setText(QStringLiteral(""));
}

void CaptchaPageViewController::loadView()
{
    const QRectF screenRect = ZeltoUtils::getDynamicScreenSize();
    auto* screen = new UIView();
    screen->setFrame(screenRect);
    screen->setBackgroundColor(QColor(Qt::white));
    setView(screen);
    const qreal width = screenRect.width() - 2 * kMargin;

    m_captchaImage = new UIImageView();
    screen->addSubview(m_captchaImage);

    m_prompt = new UITextView();
    m_prompt->setText(kPrompt);
    m_prompt->setTextFont(PersianFonts::byekan(int(16 * ZeltoUtils::ipadFontScale())));
    m_prompt->setTextAlignment(Qt::AlignHCenter);
    screen->addSubview(m_prompt);

    m_captchaText = new TextField();
    m_captchaText->setFrame(QRectF(kMargin, kFieldTop, width, kFieldHeight));
    m_captchaText->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_captchaText->setTextAlignment(Qt::AlignHCenter);
    m_captchaText->setTextFont(PersianFonts::byekan(int(18 * ZeltoUtils::ipadFontScale())));
    screen->addSubview(m_captchaText);
    QObject::connect(m_captchaText->lineEdit(), &QLineEdit::returnPressed, this, [this] { textFieldShouldReturn(); });

    m_verify = addButton({}, kVerifyCaption, &CaptchaPageViewController::verify);
    m_again = addButton({}, kAgainCaption, &CaptchaPageViewController::again);
    m_back = addButton({}, kBackCaption, &CaptchaPageViewController::prevPage);
    screen->installEventFilter(this);
}

UIButton* CaptchaPageViewController::addButton(const QRectF& frame, const QString& caption,
    void (CaptchaPageViewController::*action)(UIButton*))
{
    auto* button = new UIButton();
    button->setFrame(frame);
    button->setBackgroundColor(buttonColour());
    auto* label = new UITextView();
    label->setObjectName(QStringLiteral("caption"));
    label->setText(caption);
    label->setTextFont(PersianFonts::byekan(int(16 * ZeltoUtils::ipadFontScale())));
    label->setTextColor(QColor(Qt::white));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->addSubview(label);
    button->addTarget([this, action](UIButton* sender) { (this->*action)(sender); }, UIButton::Event::TouchUpInside);
    view()->addSubview(button);
    return button;
}

void CaptchaPageViewController::viewDidLoad()
{
    m_captchaImage->setImage(pictureOf(m_image));
    m_captchaText->setKeyboardType(TextField::KeyboardTypeNumberPad);

    const QRectF screenRect = ZeltoUtils::getDynamicScreenSize();
    const qreal width = screenRect.width();
    const qreal height = screenRect.height();
    view()->setFrame(screenRect);
    m_captchaImage->setFrame(QRectF(kPictureInset, 0, width - 2 * kPictureInset, height / 3));
    m_prompt->setFrame(QRectF(kMargin, height / 3 + kPromptGap, width - 2 * kMargin, kPromptHeight));

    QRectF field = m_captchaText->frame();
    field.moveTop(field.top() * ZeltoUtils::ipadScale());
    m_captchaText->setFrame(field);

    const qreal inner = width - 2 * kMargin;
    const qreal half = (inner - kGap) / 2;
    const qreal top = field.bottom() + kGap;
    // A caption is as tall as its text and stands in the middle of its button.
    const auto place = [](UIButton* button, const QRectF& frame) {
        button->setFrame(frame);
        for (auto* label : button->findChildren<UITextView*>(QStringLiteral("caption"))) {
            const qreal textHeight = std::min(frame.height(), label->sizeThatFits(frame.size()).height());
            label->setFrame(QRectF(0, (frame.height() - textHeight) / 2, frame.width(), textHeight));
        }
    };
    place(m_verify, QRectF(kMargin + half + kGap, top, half, kButtonHeight));
    place(m_again, QRectF(kMargin, top, half, kButtonHeight));
    place(m_back, QRectF(kMargin, top + kButtonHeight + kGap, inner, kButtonHeight));
}

bool CaptchaPageViewController::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the screen's own destruction sends events too, and its
    // view is then no longer a view.
    if (event->type() == QEvent::MouseButtonPress && watched == view())
        touchesBegan();
    if (event->type() == QEvent::Show && watched == view())
        takeTheKeyboard();
    return PortalViewController::eventFilter(watched, event);
}

void CaptchaPageViewController::takeTheKeyboard()
{
    QWidget* focus = QApplication::focusWidget();
    // The resident has turned to an alert: the keyboard stays with it.
    if ((focus && AlertView::isInAlert(focus)) || !m_captchaText)
        return;
    if (focus && !view()->isAncestorOf(focus))
        m_keyboardBefore = focus;
    if (!m_captchaText->lineEdit()->hasFocus())
        m_captchaText->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void CaptchaPageViewController::touchesBegan()
{
    if (m_captchaText)
        m_captchaText->lineEdit()->clearFocus();
}

bool CaptchaPageViewController::textFieldShouldReturn()
{
    touchesBegan();
    return true;
}

bool CaptchaPageViewController::takesARequest() const
{
    return m_client && !m_client->isWaitingForAnswer() && !m_left;
}

void CaptchaPageViewController::verify(UIButton*)
{
    if (!takesARequest())
        return;
    ZeltoUtils::showProgressBar();
    const QString code = StringUtils::persianToWesternNumbers(m_captchaText ? m_captchaText->text() : QString());
    m_client->checkCaptch(m_captchaKey, code.isNull() ? QStringLiteral("") : code);
}

void CaptchaPageViewController::again(UIButton*)
{
    if (!takesARequest())
        return;
    ZeltoUtils::showProgressBar();
    m_client->getCaptcha();
}

void CaptchaPageViewController::prevPage(UIButton*)
{
    if (m_left)
        return;
    leave();
    if (m_client)
        m_client->endCaptcha();
}

void CaptchaPageViewController::leave()
{
    if (m_left)
        return;
    m_left = true;
    // Hidden with the keyboard, the screen would hand it along the window's
    // Tab chain, to a field beneath with its text all selected.
    QWidget* focus = QApplication::focusWidget();
    const bool hadKeyboard = focus && view()->isAncestorOf(focus);
    if (hadKeyboard)
        focus->clearFocus();
    UIView::removeFromSuperview(view());
    if (hadKeyboard || !QApplication::focusWidget())
        KeyboardInSight::giveBack(m_keyboardBefore);
    deleteLater();
}

bool CaptchaPageViewController::shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation)
{
    if (MobileSettings::getInstance().rotationMode() == 0)
        return orientation == DeviceOrientation::Portrait;
    return orientation != DeviceOrientation::PortraitUpsideDown;
}
