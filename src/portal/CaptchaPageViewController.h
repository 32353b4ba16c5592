// The captcha screen. When the portal's web service refuses a call for want
// of a token, the web-service client shows this screen over the page host:
// the picture the server drew, a field for its digits, a button that sends
// the code ("تایید"), one that asks for a new picture ("تصویر جدید") and one
// that leaves without sending ("بازگشت"). Persian, Arabic-Indic and Western
// digits are all taken; the code goes out in Western digits.
//
// Each screen keeps its own picture, key and client: the code typed into it
// is checked with the key of the picture it shows, for the call of the
// client that showed it. The screen stays while its check or its new
// picture is on the way ("تایید" and "تصویر جدید" do nothing meanwhile), and
// a new picture takes the place of the one shown. The client takes the
// screen away; "بازگشت" tells it that the user left.
//
// The screen comes over the page the resident was typing in: its field takes
// the keyboard, so that no key reaches the field hidden beneath (Return
// there may send the page's command again). As it goes, the keyboard goes
// back to the widget that had it when the screen came, where that still
// stands in sight, as the resident left it: the next digit is added to the
// bill number they typed, whoever had the keyboard on the screen meanwhile
// (its field, or nobody once Return or a tap beside the field let it go).
#pragma once

#include "portal/PortalViewController.h"

#include <QPointer>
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
        std::shared_ptr<Corvel0WebRequestManager> client, QObject* parent = nullptr);
    ~CaptchaPageViewController() override;

    const QString& image() const { return m_image; }
    const QString& captchaKey() const { return m_captchaKey; }
    Corvel0WebRequestManager* client() const { return m_client.get(); }

    // Another picture in place of the one shown, the field emptied.
    void showCaptcha(const QString& image, const QString& captchaKey);
    // Takes the screen off its host; it goes once the event is over.
    void leave();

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
    // Whether a tap may send a request now: the screen has a client, and no
    // request of the client's is on its way.
    bool takesARequest() const;
    // The screen has come into sight: the keyboard comes to its field.
    void takeTheKeyboard();

    UIImageView* m_captchaImage = nullptr;
    UITextView* m_prompt = nullptr;
    TextField* m_captchaText = nullptr;
    UIButton* m_verify = nullptr;
    UIButton* m_again = nullptr;
    UIButton* m_back = nullptr;

    QString m_image;
    QString m_captchaKey;
    std::shared_ptr<Corvel0WebRequestManager> m_client;
    bool m_left = false;
    // The widget beneath that had the keyboard as the screen came.
    QPointer<QWidget> m_keyboardBefore;
};
