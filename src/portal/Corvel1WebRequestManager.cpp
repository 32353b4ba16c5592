/*
 * Runs a call that starts every attempt with a captcha. The command's arguments are read once, the
 * token is appended only for portal addresses, and the resulting list is kept in m_callParameters
 * so that each attempt is rebuilt from it. startAgain asks the command-named captcha address for a
 * picture; checkCaptch sends the call itself with the key and the typed code; sendAgainWithToken
 * sends it again with the stored token in the code's place.
 */
#include "portal/Corvel1WebRequestManager.h"

#include "engine/NorvikCommandRunner.h"
#include "foundation/MobileSettings.h"
#include "portal/SystemCommandArguments.h"

std::shared_ptr<Corvel1WebRequestManager> Corvel1WebRequestManager::init(std::shared_ptr<NorvikCommandRunner> runner)
{
    return std::make_shared<Corvel1WebRequestManager>(std::move(runner));
}

void Corvel1WebRequestManager::callWebServiceFromXML(const NorvikScopePtr& params)
{
    readCallArguments(params);
    workFor(m_commandRunner->serviceRun());
    const SystemCommandArguments args(params, *m_commandRunner);
    m_captchaUrl = args.in(QStringLiteral("captchaUrl"));
    m_captchaSoap = args.in(QStringLiteral("captchaSoap"));
    m_getCaptchaMethod = args.in(QStringLiteral("getCaptchaMethod"));
    m_checkCaptchaMethod = args.in(QStringLiteral("checkCaptchaMethod"));
    if (isPortalAddress(m_url)) {
        const QString token = MobileSettings::getInstance().licenseKey();
        m_parameters << QStringLiteral("licenceKey") << (token.isNull() ? QStringLiteral("") : token);
    }
    // This is kept before any key or code is appended, so a code typed again replaces the earlier
    // pair instead of adding a second one.
    m_callParameters = m_parameters;
    startAgain();
}

void Corvel1WebRequestManager::startAgain()
{
    m_parameters = m_callParameters;
    // Only the captcha's holder asks for a picture. A call that waits on another's captcha is
    // resumed through sendAgainWithToken or startAgain.
    if (holdCaptchaOrWait())
        getCaptcha();
}

void Corvel1WebRequestManager::getCaptcha()
{
    const QStringList parameters { QStringLiteral("width"), kCaptchaWidth, QStringLiteral("height"), kCaptchaHeight };
    callWebService(m_captchaSoap, m_getCaptchaMethod, m_captchaUrl, parameters, Sent::Captcha);
}

void Corvel1WebRequestManager::checkCaptch(const QString& captchaKey, const QString& code)
{
    m_captchaKey = captchaKey;
    m_parameters = m_callParameters;
    m_parameters << QStringLiteral("CaptchaKey") << captchaKey << QStringLiteral("CaptchaVal") << code;
    callWebService(m_soapAction, m_methodName, m_url, m_parameters, Sent::Check);
}

void Corvel1WebRequestManager::sendAgainWithToken(const QString& captchaKey)
{
    // No token goes to other addresses, so such a call needs a captcha of its own.
    if (!isPortalAddress(m_url)) {
        if (holdCaptchaOrWait())
            getCaptcha();
        return;
    }
    m_parameters = m_callParameters;
    m_parameters << QStringLiteral("CaptchaKey") << captchaKey << QStringLiteral("CaptchaVal")
                 << MobileSettings::getInstance().licenseKey();
    callWebService(m_soapAction, m_methodName, m_url, m_parameters);
}
