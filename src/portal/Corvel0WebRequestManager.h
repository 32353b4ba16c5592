// The portal's web-service client for program types 0 and 3: "webServiceCall"
// of a signed-up user. One client serves one command and every request of its
// handshake. The call goes out with the user's mobile number ("MobileNo") and
// the access token ("licenceKey", empty after launch); when the server
// refuses it for want of a token, the client asks the portal's endpoint for a
// captcha, shows the captcha screen, sends the typed code ("CheckCaptcha"),
// keeps the token it gets in the settings record for the rest of the process,
// and sends the refused call again with it.
//
// The number and the token go only to the portal's own addresses (the
// scheme, host and port of the catalogue address and of the captcha
// endpoint); a call to any other address goes without them, and is sent again
// unchanged after a handshake. Parameter values are XML-escaped, and a
// method or parameter name that is not an XML name fails the command
// (NorvikWebRequestManager::soapEnvelope and soapParameter). Every answer is
// stored in the command's result variable, except the answer that carries
// the token. A wrong code (or a check the server refuses) shows the message
// and brings a new picture.
//
// A token is taken only from the answer to a captcha check, and a captcha is
// not asked for again when the captcha request itself was refused: a server
// that answered so would keep the client sending without end. A request of
// the captcha's that fails (an error status, whatever page comes with it; a
// cut or a time-out, which the sender tells) is never taken for the call's
// result: the call ends there, told, and sets nothing.
//
// The captcha is one that every call refused meanwhile shares
// (PortalCaptcha): the client whose call needed it first holds it, asks for
// its pictures and sends the codes typed on its screen; the screen stays
// while its check or its new picture is on the way, and takes a wrong
// code's new picture in place. The calls refused while it stands wait on it;
// how each of its ends treats them is PortalCaptcha's. A call refused after
// a token came that it did not carry is sent again with it at once.
//
// A call belongs to the run of the service that made it: once that run's work
// has ended (its pages left the host, or its objects were released or built
// afresh), whatever the client's requests bring is dropped unsaid, its
// captcha ends, and it asks for no captcha after it.
//
// The client keeps itself alive while a request of its own is in flight, a
// captcha screen holds it or it waits on another's captcha; it goes once
// none is the case.
#pragma once

#include "engine/NorvikLocalVariableProvidor.h"
#include "engine/NorvikRequestReceiver.h"
#include "engine/NorvikRequestSender.h"
#include "portal/PortalServiceAnswer.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class NorvikCommandRunner;

class Corvel0WebRequestManager : public NorvikRequestReceiver,
                                 public std::enable_shared_from_this<Corvel0WebRequestManager> {
public:
    static inline const QString kEndpointPath = QStringLiteral("/MobileService.asmx");
    static inline const QString kCaptchaWidth = QStringLiteral("222");
    static inline const QString kCaptchaHeight = QStringLiteral("111");
    // Every alert of the client has this title and this one button; the
    // message tells the cases apart.
    static inline const QString kErrorTitle = QStringLiteral("خطا");
    static inline const QString kOkButton = QStringLiteral("تایید");
    static inline const QString kNoAnswerMessage = QStringLiteral("پاسخی از سرور دریافت نشد. لطفا بعدا تلاش نمایید.");
    static inline const QString kNoAccessMessage = QStringLiteral("عدم دسترسي به سرويس");
    static inline const QString kServerErrorMessage = QStringLiteral("بروز خطاي داخلي سرور");
    static inline const QString kUnknownMessage = QStringLiteral("بروز خطا در عمليات. لطفا بعدا تلاش نماييد.");
    static inline const QString kWrongCodeMessage = QStringLiteral("کد امنيتي اشتباه است. لطفا مجددا تلاش نماييد.");

    static std::shared_ptr<Corvel0WebRequestManager> init(std::shared_ptr<NorvikCommandRunner> runner);
    explicit Corvel0WebRequestManager(std::shared_ptr<NorvikCommandRunner> runner);

    // Reads the command's arguments and starts the call.
    virtual void callWebServiceFromXML(const NorvikScopePtr& params);
    // The captcha requests: a new picture, and the check of the code typed
    // for the picture of that key.
    virtual void getCaptcha();
    virtual void checkCaptch(const QString& captchaKey, const QString& code);
    // The client's captcha ends without a token (the user left its screen,
    // its service ended, a request of it failed): the screen goes, and the
    // calls waiting on it end quietly.
    void endCaptcha();
    // A request of the client's own is on its way.
    bool isWaitingForAnswer() const { return m_waitingForAnswer; }

    void gotResponse(const QString& answer) override;
    void cancel() { m_isCanceled = true; }

    // The envelope of a call: parameters as alternating names and values.
    static QString prepareWebServiceInputXML(const QStringList& parameters, const QString& methodName);
    static QString prepareWebServiceParams(const QStringList& parameters);

    // The portal's captcha endpoint: the catalogue address's scheme, host and
    // port with the path "/MobileService.asmx"; null without a usable address.
    static QString defaultEndpoint();
    // Whether an address is one of the portal's own (same scheme, host and
    // port as the catalogue address or the captcha endpoint).
    static bool isPortalAddress(const QString& url);

    const QStringList& parameters() const { return m_parameters; }
    const QString& captchaKey() const { return m_captchaKey; }
    NorvikRequestSender* request() const { return m_request.data(); }

protected:
    virtual PortalServiceAnswer::Flavour flavour() const { return PortalServiceAnswer::Flavour::TokenPerNumber; }
    // Whether the check of a typed code is the call itself, sent with the
    // code, rather than a request of the captcha's own.
    virtual bool checkIsTheCall() const { return false; }

    // The reading every client does first: the five call arguments and the
    // `ds` pairs into the parameter list.
    void readCallArguments(const NorvikScopePtr& params);
    // What the client sent last, to know what an answer can mean.
    enum class Sent { Call, Captcha, Check };

    void callWebService(const QString& soapAction, const QString& method, const QString& url,
        const QStringList& parameters, Sent sent = Sent::Call);
    void doCall(const QString& url, const QString& envelope, const QString& soapAction);

    void prepareResultVariable(const QString& answer);
    void sendSignal();
    void showError(const QString& message);
    void showErrorUnknown();
    void showErrorWithCaptchaCode();
    void showCaptchaPage(const PortalServiceAnswer& answer);
    void setLicenseKey(const QString& token);
    void requestwithLicense();

    // The call needs a captcha: it waits on the captcha another client
    // holds, or holds the captcha itself. Answers whether it holds it.
    bool holdCaptchaOrWait();
    // The captcha another call held brought the token: this call, which
    // waited on it, goes again with it. `captchaKey` is the key of the
    // picture checked.
    virtual void sendAgainWithToken(const QString& captchaKey);
    // The captcha this call waited on ended with its own call served and no
    // token: this call takes its turn from its start, as if it came alone.
    virtual void startAgain();
    // The service that made the call has ended.
    void serviceEnded() override;

    std::shared_ptr<NorvikCommandRunner> m_commandRunner;
    QString m_resultVariableName;
    QString m_resultSignalName;
    bool m_isCanceled = false;
    QPointer<NorvikRequestSender> m_request;
    bool m_responseIsImage = false;
    QString m_captchaKey;
    QStringList m_parameters;
    QString m_soapAction;
    QString m_methodName;
    QString m_url;
    Sent m_sent = Sent::Call;

private:
    friend class PortalCaptcha;
    static void showAlert(const QString& title, const QString& message);

    bool holdsCaptcha() const;
    // The token that was sent with the call, to know whether one came since.
    bool tokenCameSinceTheCall() const;
    // Whether the answer to what was sent is still wanted: a call's always,
    // a captcha request's while its captcha stands (one dropped leaves no trace).
    bool wantsAnswerTo(Sent answered) const;
    // Whether the answer is a request of the captcha's failed by the server.
    bool captchaRequestFailed(Sent answered) const;
    void finishCaptchaWithToken(const QString& token);
    void requestEnded(Sent sent);

    QString m_tokenSent;
    bool m_waitingForAnswer = false;
    // Counts the requests sent, to know which one a sender that goes was.
    int m_requestsSent = 0;
};
