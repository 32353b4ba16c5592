// The captcha screen. When the portal's web service refuses a call for want
// of a token, the web-service client shows this screen over the page host:
// the picture the server drew, a field for its digits, a button that sends
// the code ("تایید"), one that asks for a new picture ("تصویر جدید") and one
// that leaves without sending ("بازگشت"). Persian, Arabic-Indic and Western
// digits are all taken; the code goes out in Western digits.
//
// The picture, the key and the client are class state: every captcha screen
// on the host serves the newest captcha, as a new screen replaces them. The
// state is let go once the last screen has gone.
#pragma once

#include "portal/PortalViewController.h"

#include <QString>

#include <memory>

class Corvel0WebRequestManager;
class TextField;
class UIButton;
class UIImageView;
class UITextView;

class CaptchaPageViewController : public PortalViewController {
    Q_OBJECT
public:
    static inline const QString kNibName { QStringLiteral("CaptchaPageViewController") };
    static inline const QString kVerifyCaption { QStringLiteral("تایید") };
    static inline const QString kAgainCaption { QStringLiteral("تصویر جدید") };
    static inline const QString kBackCaption { QStringLiteral("بازگشت") };
    static inline const QString kPrompt { QStringLiteral("عدد داخل تصویر را وارد کنید") };

    // `image` is the picture as the server sent it (Base64 of a PNG).
    CaptchaPageViewController(const QString& image, const QString& captchaKey,
        std::shared_ptr<Corvel0WebRequestManager> request, QObject* parent = nullptr);
    ~CaptchaPageViewController() override;

    // The class state.
    static QString image();
    static QString captchaKey();
    static Corvel0WebRequestManager* request();

    // The screen's buttons and keys.
    void verify(UIButton* sender = nullptr);
    void again(UIButton* sender = nullptr);
    void prevPage(UIButton* sender = nullptr);
    bool textFieldShouldReturn();
    void touchesBegan();

    bool shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation) override;

    // Outlets.
    UIImageView* captchaImage() const { return m_captchaImage; }
    UIButton* verifyButton() const { return m_verify; }
    UIButton* againButton() const { return m_again; }
    UIButton* backButton() const { return m_back; }
    TextField* captchaText() const { return m_captchaText; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    UIButton* addButton(const QRectF& frame, const QString& caption, void (CaptchaPageViewController::*action)(UIButton*));
    void leave();

    UIImageView* m_captchaImage = nullptr;
    UITextView* m_prompt = nullptr;
    TextField* m_captchaText = nullptr;
    UIButton* m_verify = nullptr;
    UIButton* m_again = nullptr;
    UIButton* m_back = nullptr;

    static inline QString s_image;
    static inline QString s_captchaKey;
    static inline std::shared_ptr<Corvel0WebRequestManager> s_request;
    static inline int s_screens = 0;
};
