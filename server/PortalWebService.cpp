#include "server/PortalWebService.h"

#include "server/CaptchaPicture.h"
#include "server/PortalStore.h"
#include "server/SoapAnswer.h"
#include "server/SoapRequest.h"

#include <QDateTime>
#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

const QByteArray kXml = QByteArrayLiteral("text/xml; charset=utf-8");
constexpr int kDefaultWidth = 222;
constexpr int kDefaultHeight = 111;

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

int sizeOrDefault(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}

QHttpServerResponse xmlAnswer(const QByteArray& document,
    QHttpServerResponse::StatusCode status = QHttpServerResponse::StatusCode::Ok)
{
    return QHttpServerResponse(kXml, document, status);
}

} // namespace

PortalWebService::PortalWebService(PortalStore& store, Protocol protocol)
    : m_store(store)
    , m_protocol(protocol)
    , m_city(store)
{
}

QHttpServerResponse PortalWebService::answer(const QHttpServerRequest& request)
{
    using Status = QHttpServerResponse::StatusCode;
    if (request.method() != QHttpServerRequest::Method::Post) {
        QHttpServerResponse refused(QByteArrayLiteral("text/plain"), QByteArrayLiteral("POST only"), Status::MethodNotAllowed);
        refused.setHeader(QByteArrayLiteral("Allow"), QByteArrayLiteral("POST"));
        return refused;
    }
    const auto call = SoapRequest::parse(request.body());
    if (!call)
        return xmlAnswer(SoapAnswer::fault(QStringLiteral("The request is not a SOAP call.")), Status::BadRequest);
    try {
        return answerCall(*call);
    } catch (const PortalStoreError& error) {
        qWarning("brindle-server: %s", error.what());
        return xmlAnswer(SoapAnswer::fault(QStringLiteral("The server cannot keep its state just now; send the call again later."),
                             SoapAnswer::FaultCode::Server),
            Status::InternalServerError);
    }
}

QHttpServerResponse PortalWebService::answerCall(const SoapRequest& call)
{
    if (call.methodNamespace() != SoapAnswer::kServiceNamespace)
        return xmlAnswer(SoapAnswer::fault(QStringLiteral("Unknown namespace: ") + call.methodNamespace()),
            QHttpServerResponse::StatusCode::InternalServerError);
    QString body;
    if (call.method() == QLatin1String("GetCaptcha"))
        body = getCaptcha(call);
    else if (call.method() == QLatin1String("CheckCaptcha") && m_protocol == Protocol::TokenPerNumber)
        body = checkCaptcha(call);
    else if (SampleCityMethods::methodNames().contains(call.method()))
        body = cityMethod(call);
    else
        return xmlAnswer(SoapAnswer::fault(QStringLiteral("Server did not recognize the method ") + call.method()),
            QHttpServerResponse::StatusCode::InternalServerError);
    return xmlAnswer(SoapAnswer::envelope(body));
}

QString PortalWebService::getCaptcha(const SoapRequest& call)
{
    const QString method = QStringLiteral("GetCaptcha");
    const QString mobileNo = m_protocol == Protocol::TokenPerNumber ? call.value(QStringLiteral("MobileNo")) : QString();
    if (mobileNo.size() > kMaxMobileNoLength)
        return SoapAnswer::response(method, SoapAnswer::element(QStringLiteral("ErrorMessage"), kWrongNumber));
    const QString code = CaptchaPicture::newCode(kCodeDigits);
    const QSize size(sizeOrDefault(call.value(QStringLiteral("width")), kDefaultWidth),
        sizeOrDefault(call.value(QStringLiteral("height")), kDefaultHeight));
    const QString key = m_store.addCaptcha(code, mobileNo, now());
    const QString picture = QString::fromLatin1(CaptchaPicture::png(code, size).toBase64());
    return SoapAnswer::response(method,
        SoapAnswer::element(QStringLiteral("GetCaptchaResult"), picture) + SoapAnswer::element(QStringLiteral("CaptchaKey"), key));
}

bool PortalWebService::isExpired(const PortalStore::Captcha& captcha) const
{
    return now() - captcha.created >= PortalStore::kCaptchaLifetimeSecs;
}

QString PortalWebService::refusalOfCode(const QString& key, const QString& mobileNo, const QString& code)
{
    const auto captcha = m_store.captcha(key);
    if (!captcha || captcha->mobileNo != mobileNo || isExpired(*captcha) || !m_store.takeCaptcha(key))
        return kCaptchaGone;
    if (code != captcha->answer)
        return kWrongCode;
    return QString();
}

QString PortalWebService::checkCaptcha(const SoapRequest& call)
{
    const QString method = QStringLiteral("CheckCaptcha");
    const QString mobileNo = call.value(QStringLiteral("MobileNo"));
    const QString refused = refusalOfCode(call.value(QStringLiteral("CaptchaKey")), mobileNo, call.value(QStringLiteral("CaptchaVal")));
    if (!refused.isNull())
        return SoapAnswer::response(method, SoapAnswer::element(QStringLiteral("ErrorMessage"), refused));
    const QString token = m_store.issueToken(mobileNo, now());
    return SoapAnswer::response(method, SoapAnswer::element(QStringLiteral("CheckCaptchaResult"), token));
}

QString PortalWebService::cityMethod(const SoapRequest& call)
{
    const QString method = call.method();
    if (m_protocol == Protocol::CaptchaInCall && call.has(QStringLiteral("CaptchaKey"))) {
        const QString check = captchaInCall(call);
        if (!check.isNull())
            return check;
    } else {
        const QString mobileNo = m_protocol == Protocol::TokenPerNumber ? call.value(QStringLiteral("MobileNo")) : QString();
        if (!m_store.isTokenValid(call.value(QStringLiteral("licenceKey")), mobileNo, now()))
            return refusal(method, kTokenNeeded);
    }
    return result(method, m_city.answer(call, QDate::currentDate()).value_or(QString()));
}

QString PortalWebService::captchaInCall(const SoapRequest& call)
{
    const QString value = call.value(QStringLiteral("CaptchaVal"));
    if (m_store.isTokenValid(value, QStringLiteral(""), now()))
        return QString();
    const auto checkAnswer = [](const QString& content) {
        return QStringLiteral("<ns1:CheckCaptchaResponseResponse xmlns:ns1=\"%1\">%2</ns1:CheckCaptchaResponseResponse>")
            .arg(SoapAnswer::kServiceNamespace, content);
    };
    const QString refused = refusalOfCode(call.value(QStringLiteral("CaptchaKey")), QStringLiteral(""), value);
    if (!refused.isNull())
        return checkAnswer(SoapAnswer::element(QStringLiteral("ErrorMessage"), refused));
    const QString token = m_store.issueToken(QStringLiteral(""), now());
    return checkAnswer(SoapAnswer::element(QStringLiteral("CheckCaptchaResult"), token));
}

QString PortalWebService::result(const QString& method, const QString& content)
{
    return SoapAnswer::response(method, QStringLiteral("<%1Result>%2</%1Result>").arg(method, content));
}

QString PortalWebService::refusal(const QString& method, const QString& message)
{
    return result(method, SoapAnswer::element(QStringLiteral("ErrorMessage"), message));
}
