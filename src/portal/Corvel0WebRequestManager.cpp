#include "portal/Corvel0WebRequestManager.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikDataSource.h"
#include "engine/NorvikDataSourceRow.h"
#include "engine/NorvikRequestSender.h"
#include "engine/NorvikWebRequestManager.h"
#include "engine/NorvikWorkflowAction.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "platform/UIView.h"
#include "portal/PortalCaptcha.h"
#include "portal/SystemCommandArguments.h"

#include <QUrl>

#include <utility>

namespace {

const QString kServiceNamespace = NorvikWebRequestManager::kDefaultSoapNamespace;

QString orEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Scheme, host and port: what decides where a request goes.
struct Origin {
    QString scheme;
    QString host;
    int port = -1;

    static Origin of(const QString& text)
    {
        const QUrl url(text, QUrl::StrictMode);
        if (!url.isValid() || url.host().isEmpty())
            return {};
        const QString scheme = url.scheme().toLower();
        const int defaultPort = scheme == u"https" ? 443 : 80;
        return { scheme, url.host().toLower(), url.port(defaultPort) };
    }
    bool isWeb() const { return scheme == u"http" || scheme == u"https"; }
    bool operator==(const Origin&) const = default;
};

// The portal's own addresses, worked out once for each catalogue address.
struct PortalOrigins {
    QString catalogueUrl;
    Origin catalogue;
    QString endpointUrl;
    Origin endpoint;
};

const PortalOrigins& portalOrigins()
{
    static PortalOrigins known;
    const QString catalogueUrl = MobileSettings::getInstance().defURL();
    if (known.catalogueUrl == catalogueUrl && !catalogueUrl.isNull())
        return known;
    known = PortalOrigins();
    known.catalogueUrl = catalogueUrl;
    known.catalogue = Origin::of(catalogueUrl);
    if (known.catalogue.isWeb()) {
        const QUrl catalogue(catalogueUrl, QUrl::StrictMode);
        known.endpointUrl = catalogue.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                               | QUrl::RemoveUserInfo).toString()
            + Corvel0WebRequestManager::kEndpointPath;
        known.endpoint = Origin::of(known.endpointUrl);
    }
    return known;
}

} // namespace

std::shared_ptr<Corvel0WebRequestManager> Corvel0WebRequestManager::init(std::shared_ptr<NorvikCommandRunner> runner)
{
    return std::make_shared<Corvel0WebRequestManager>(std::move(runner));
}

Corvel0WebRequestManager::Corvel0WebRequestManager(std::shared_ptr<NorvikCommandRunner> runner)
    : m_commandRunner(std::move(runner))
{
}

QString Corvel0WebRequestManager::defaultEndpoint()
{
    return portalOrigins().endpointUrl;
}

bool Corvel0WebRequestManager::isPortalAddress(const QString& url)
{
    // A service calls the same few addresses again and again.
    static QString lastUrl;
    static Origin lastOrigin;
    if (url != lastUrl || url.isNull()) {
        lastUrl = url;
        lastOrigin = Origin::of(url);
    }
    const Origin target = lastOrigin;
    if (!target.isWeb())
        return false;
    const PortalOrigins& portal = portalOrigins();
    return target == portal.catalogue || target == portal.endpoint;
}

void Corvel0WebRequestManager::readCallArguments(const NorvikScopePtr& params)
{
    const SystemCommandArguments args(params, *m_commandRunner);
    m_parameters.clear();
    m_soapAction = args.in(QStringLiteral("SOAPAction"));
    m_methodName = args.in(QStringLiteral("methodName"));
    m_url = args.in(QStringLiteral("url"));
    m_resultSignalName = args.in(QStringLiteral("resultSignalName"));
    const auto result = args.bound(QStringLiteral("resultVariable"));
    m_resultVariableName = result ? result->getVariableName() : QString();

    const auto ds = args.bound(QStringLiteral("ds"));
    const NorvikDataSourcePtr rows = ds ? ds->getDataSourceValue() : nullptr;
    if (!rows)
        return;
    for (int i = 0; i < rows->getRowsCount(); ++i) {
        const NorvikDataSourceRowPtr row = rows->getRowByIndex(i);
        if (!row)
            continue;
        m_parameters << orEmpty(row->getFieldValue("name")) << orEmpty(row->getFieldValue("value"));
    }
}

void Corvel0WebRequestManager::callWebServiceFromXML(const NorvikScopePtr& params)
{
    readCallArguments(params);
    workFor(m_commandRunner->serviceRun());
    if (isPortalAddress(m_url)) {
        const MobileSettings& settings = MobileSettings::getInstance();
        m_parameters << QStringLiteral("MobileNo") << orEmpty(settings.mobileNo());
        m_parameters << QStringLiteral("licenceKey") << orEmpty(settings.licenseKey());
    }
    callWebService(m_soapAction, m_methodName, m_url, m_parameters);
}

void Corvel0WebRequestManager::getCaptcha()
{
    const QStringList parameters { QStringLiteral("MobileNo"), orEmpty(MobileSettings::getInstance().mobileNo()),
        QStringLiteral("width"), kCaptchaWidth, QStringLiteral("height"), kCaptchaHeight };
    callWebService(kServiceNamespace + QStringLiteral("GetCaptcha"), QStringLiteral("GetCaptcha"), defaultEndpoint(),
        parameters, Sent::Captcha);
}

void Corvel0WebRequestManager::checkCaptch(const QString& captchaKey, const QString& code)
{
    m_captchaKey = captchaKey;
    const QStringList parameters { QStringLiteral("CaptchaKey"), orEmpty(captchaKey), QStringLiteral("MobileNo"),
        orEmpty(MobileSettings::getInstance().mobileNo()), QStringLiteral("CaptchaVal"), orEmpty(code) };
    callWebService(kServiceNamespace + QStringLiteral("CheckCaptcha"), QStringLiteral("CheckCaptcha"), defaultEndpoint(),
        parameters, Sent::Check);
}

void Corvel0WebRequestManager::callWebService(const QString& soapAction, const QString& method, const QString& url,
    const QStringList& parameters, Sent sent)
{
    m_sent = sent;
    if (sent == Sent::Call)
        m_tokenSent = MobileSettings::getInstance().licenseKey();
    doCall(url, prepareWebServiceInputXML(parameters, method), soapAction);
}

QString Corvel0WebRequestManager::prepareWebServiceInputXML(const QStringList& parameters, const QString& methodName)
{
    return NorvikWebRequestManager::soapEnvelope(methodName, prepareWebServiceParams(parameters));
}

QString Corvel0WebRequestManager::prepareWebServiceParams(const QStringList& parameters)
{
    QString elements;
    for (qsizetype i = 0; i + 1 < parameters.size(); i += 2)
        elements += NorvikWebRequestManager::soapParameter(parameters[i], parameters[i + 1]);
    return elements;
}

void Corvel0WebRequestManager::doCall(const QString& url, const QString& envelope, const QString& soapAction)
{
    NorvikRequestSender* sender = NorvikRequestSender::init(orEmpty(url), envelope, this, NorvikRequestSender::WEBSERVICE,
        soapAction, m_responseIsImage);
    m_request = sender;
    m_waitingForAnswer = true;
    const int request = ++m_requestsSent;
    // The sender goes once its request has ended, answered or not; until
    // then it holds the client that receives its answer. One that goes
    // while the client still waits for it ended without an answer and
    // without failing: no request could be made of its address.
    QObject::connect(sender, &QObject::destroyed, [keep = shared_from_this(), request, sent = m_sent] {
        if (keep->m_waitingForAnswer && keep->m_requestsSent == request)
            keep->requestEnded(sent);
    });
    const auto ended = [client = weak_from_this(), sent = m_sent] {
        if (const auto self = client.lock())
            self->requestEnded(sent);
    };
    QObject::connect(sender, &NorvikRequestSender::failed, ended);
    QObject::connect(sender, &NorvikRequestSender::cancelled, ended);
    sender->start();
}

void Corvel0WebRequestManager::requestEnded(Sent sent)
{
    m_waitingForAnswer = false;
    // A captcha whose picture or check could not be had ends, as the call
    // whose request failed does.
    if (sent != Sent::Call)
        endCaptcha();
}

bool Corvel0WebRequestManager::holdsCaptcha() const
{
    return PortalCaptcha::isHeldBy(this);
}

bool Corvel0WebRequestManager::wantsAnswerTo(Sent answered) const
{
    return answered == Sent::Call || holdsCaptcha();
}

void Corvel0WebRequestManager::gotResponse(const QString& answer)
{
    // The sender has closed the boxes of the request, whatever it brought.
    const auto keep = shared_from_this();
    m_waitingForAnswer = false;
    const Sent answered = m_sent;
    // The picture or the check of a captcha that has ended is dropped.
    if (!wantsAnswerTo(answered))
        return;
    const PortalServiceAnswer read = PortalServiceAnswer::read(answer, flavour());
    // A captcha request that brings an error ends its captcha.
    const auto failed = [&](const QString& message) {
        showAlert(kErrorTitle, message);
        if (answered != Sent::Call)
            endCaptcha();
    };
    if (captchaRequestFailed(answered)) {
        failed(read.kind() == PortalServiceAnswer::Kind::ServerError ? read.message() : kServerErrorMessage);
        return;
    }
    switch (read.kind()) {
    case PortalServiceAnswer::Kind::NoAnswer:
        failed(kNoAnswerMessage);
        return;
    case PortalServiceAnswer::Kind::Invalid:
        failed(kNoAccessMessage);
        return;
    case PortalServiceAnswer::Kind::Empty:
        failed(kServerErrorMessage);
        return;
    default:
        break;
    }
    if (!read.carriesToken())
        prepareResultVariable(answer);
    switch (read.kind()) {
    case PortalServiceAnswer::Kind::TokenNeeded:
        if (answered == Sent::Captcha) {
            failed(kUnknownMessage);
            break;
        }
        if (answered == Sent::Call && tokenCameSinceTheCall()) {
            requestwithLicense();
            break;
        }
        if (!holdCaptchaOrWait())
            break;
        ZeltoUtils::showWaiting();
        getCaptcha();
        break;
    case PortalServiceAnswer::Kind::Success:
        sendSignal();
        // A call that went with its code and was served needs no token; the
        // calls that waited on its captcha take their own turns.
        if (answered == Sent::Check)
            PortalCaptcha::end(this, PortalCaptcha::Ending::Served);
        else if (answered == Sent::Captcha)
            endCaptcha();
        break;
    case PortalServiceAnswer::Kind::ServerError:
        // A refused code brings a new picture at once.
        if (read.isCaptchaCheck() && answered == Sent::Check) {
            showError(read.message());
            getCaptcha();
            break;
        }
        failed(read.message());
        break;
    case PortalServiceAnswer::Kind::Captcha:
        if (answered == Sent::Call && !holdCaptchaOrWait())
            break;
        showCaptchaPage(read);
        break;
    case PortalServiceAnswer::Kind::UnknownFailure:
        failed(kUnknownMessage);
        break;
    case PortalServiceAnswer::Kind::Token:
        if (answered != Sent::Check) {
            failed(kUnknownMessage);
            break;
        }
        finishCaptchaWithToken(read.token());
        break;
    case PortalServiceAnswer::Kind::WrongCode:
        showErrorWithCaptchaCode();
        if (answered == Sent::Check)
            getCaptcha();
        // A picture request answered so brings no picture: its captcha ends.
        else if (answered == Sent::Captcha)
            endCaptcha();
        break;
    default:
        break;
    }
}

// A server that failed a request of the captcha's (an error status, whatever
// the page it sent with it) has said nothing of the call: its answer is
// neither the call's result nor a picture, and the call ends there, having
// set nothing. The call's own answers are read by their markers, whatever
// their status.
bool Corvel0WebRequestManager::captchaRequestFailed(Sent answered) const
{
    if (answered == Sent::Call || (answered == Sent::Check && checkIsTheCall()) || !m_request)
        return false;
    const int status = m_request->answerStatus();
    return status < 200 || status >= 300;
}

bool Corvel0WebRequestManager::tokenCameSinceTheCall() const
{
    const QString token = MobileSettings::getInstance().licenseKey();
    return !token.isEmpty() && token != m_tokenSent;
}

bool Corvel0WebRequestManager::holdCaptchaOrWait()
{
    // A service that has ended asks for nothing more.
    if (serviceHasEnded())
        return false;
    return PortalCaptcha::holdOrWait(shared_from_this());
}

void Corvel0WebRequestManager::finishCaptchaWithToken(const QString& token)
{
    setLicenseKey(token);
    PortalCaptcha::end(this, PortalCaptcha::Ending::WithToken);
}

void Corvel0WebRequestManager::sendAgainWithToken(const QString&)
{
    requestwithLicense();
}

void Corvel0WebRequestManager::startAgain()
{
    callWebService(m_soapAction, m_methodName, m_url, m_parameters);
}

void Corvel0WebRequestManager::endCaptcha()
{
    PortalCaptcha::end(this, PortalCaptcha::Ending::Left);
}

void Corvel0WebRequestManager::serviceEnded()
{
    endCaptcha();
}

void Corvel0WebRequestManager::prepareResultVariable(const QString& answer)
{
    // A reference that names no variable of the command is skipped quietly.
    if (m_resultVariableName.isNull())
        return;
    const NorvikVariableValuePtr target = m_commandRunner->getParamValue(m_resultVariableName);
    if (!target)
        return;
    QString text = answer;
    text.replace(QChar(0x06CC), QChar(0x064A));
    target->setStringValue(text);
}

void Corvel0WebRequestManager::sendSignal()
{
    const auto& action = m_commandRunner->getAction();
    if (action && !m_resultSignalName.isNull())
        action->doSignal(m_resultSignalName);
}

void Corvel0WebRequestManager::showAlert(const QString& title, const QString& message)
{
    ZeltoUtils::showAlert(title, message, kOkButton);
}

void Corvel0WebRequestManager::showError(const QString& message)
{
    showAlert(kErrorTitle, message);
}

void Corvel0WebRequestManager::showErrorUnknown()
{
    showAlert(kErrorTitle, kUnknownMessage);
}

void Corvel0WebRequestManager::showErrorWithCaptchaCode()
{
    showAlert(kErrorTitle, kWrongCodeMessage);
}

void Corvel0WebRequestManager::showCaptchaPage(const PortalServiceAnswer& answer)
{
    ZeltoUtils::stopWaiting();
    m_captchaKey = answer.captchaKey();
    PortalCaptcha::showPicture(shared_from_this(), answer.picture(), m_captchaKey);
}

void Corvel0WebRequestManager::setLicenseKey(const QString& token)
{
    MobileSettings::getInstance().setLicenseKey(token);
}

void Corvel0WebRequestManager::requestwithLicense()
{
    // The token takes the place of the last text only on the portal's own
    // addresses: anywhere else the call goes again as it went first.
    if (isPortalAddress(m_url) && !m_parameters.isEmpty()) {
        m_parameters.removeLast();
        m_parameters.append(MobileSettings::getInstance().licenseKey());
    }
    callWebService(m_soapAction, m_methodName, m_url, m_parameters);
}
