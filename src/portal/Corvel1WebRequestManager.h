// The portal's web-service client for program type 1. It asks for a captcha
// before every call, at the captcha endpoint, action and method the command
// names; the typed code travels with the call itself ("CaptchaKey",
// "CaptchaVal" appended to its parameters), and the server's check answer
// either gives a token, with which the call is sent again (the token taking
// the code's place), or says the code was wrong. The call carries the token
// ("licenceKey") but no mobile number. Any answer without an error or captcha
// element is the call's result. While another call's captcha stands, a call
// waits on it rather than asking for a picture of its own.
#pragma once

#include "portal/Corvel0WebRequestManager.h"

class Corvel1WebRequestManager : public Corvel0WebRequestManager {
public:
    static std::shared_ptr<Corvel1WebRequestManager> init(std::shared_ptr<NorvikCommandRunner> runner);
    using Corvel0WebRequestManager::Corvel0WebRequestManager;

    void callWebServiceFromXML(const NorvikScopePtr& params) override;
    void getCaptcha() override;
    void checkCaptch(const QString& captchaKey, const QString& code) override;

protected:
    PortalServiceAnswer::Flavour flavour() const override { return PortalServiceAnswer::Flavour::CaptchaInCall; }
    bool checkIsTheCall() const override { return true; }
    // A call that waited on another's captcha goes with that captcha's key
    // and the token in the code's place, as a checked call goes again; to an
    // address not the portal's, where no token goes, it asks for a captcha
    // of its own.
    void sendAgainWithToken(const QString& captchaKey) override;
    // Every call of this type starts with its captcha.
    void startAgain() override;

private:
    QString m_captchaUrl;
    QString m_captchaSoap;
    QString m_getCaptchaMethod;
    QString m_checkCaptchaMethod;
    // The call's own parameters, before any code was put with them: a code
    // typed after a wrong one replaces the earlier key and code.
    QStringList m_callParameters;
};
