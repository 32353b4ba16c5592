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
    if (request.body().size() > kMaxBodyBytes)
        return QHttpServerResponse(QByteArrayLiteral("text/plain"), QByteArrayLiteral("request too long"),
            Status::PayloadTooLarge);
    const auto call = SoapRequest::parse(request.body());
    if (!call)
        return xmlAnswer(SoapAnswer::fault(QStringLiteral("The request is not a SOAP call.")), Status::BadRequest);
    if (call->methodNamespace() != SoapAnswer::kServiceNamespace)
        return xmlAnswer(SoapAnswer::fault(QStringLiteral("Unknown namespace: ") + call->methodNamespace()),
            Status::InternalServerError);

    QString body;
    if (call->method() == QLatin1String("GetCaptcha"))
        body = getCaptcha(*call);
    else if (call->method() == QLatin1String("CheckCaptcha") && m_protocol == Protocol::TokenPerNumber)
        body = checkCaptcha(*call);
    else if (SampleCityMethods::methodNames().contains(call->method()))
        body = cityMethod(*call);
    else
        return xmlAnswer(SoapAnswer::fault(QStringLiteral("Server did not recognize the method ") + call->method()),
            Status::InternalServerError);
    return xmlAnswer(SoapAnswer::envelope(body));
}

QString PortalWebService::getCaptcha(const SoapRequest& call)
{
    const QString code = CaptchaPicture::newCode(kCodeDigits);
    const QSize size(sizeOrDefault(call.value(QStringLiteral("width")), kDefaultWidth),
        sizeOrDefault(call.value(QStringLiteral("height")), kDefaultHeight));
    const QString mobileNo = m_protocol == Protocol::TokenPerNumber ? call.value(QStringLiteral("MobileNo")) : QString();
    const QString key = m_store.addCaptcha(code, mobileNo, now());
    const QString picture = QString::fromLatin1(CaptchaPicture::png(code, size).toBase64());
    return SoapAnswer::response(QStringLiteral("GetCaptcha"),
        SoapAnswer::element(QStringLiteral("GetCaptchaResult"), picture) + SoapAnswer::element(QStringLiteral("CaptchaKey"), key));
}

bool PortalWebService::isExpired(const PortalStore::Captcha& captcha) const
{
    return now() - captcha.created >= PortalStore::kCaptchaLifetimeSecs;
}

QString PortalWebService::checkCaptcha(const SoapRequest& call)
{
    const QString method = QStringLiteral("CheckCaptcha");
    const QString key = call.value(QStringLiteral("CaptchaKey"));
    const QString mobileNo = call.value(QStringLiteral("MobileNo"));
    const auto captcha = m_store.captcha(key);
    if (!captcha || captcha->state != PortalStore::CaptchaState::Open || captcha->mobileNo != mobileNo || isExpired(*captcha))
        return SoapAnswer::response(method, SoapAnswer::element(QStringLiteral("ErrorMessage"), kCaptchaGone));
    if (call.value(QStringLiteral("CaptchaVal")) != captcha->answer) {
        m_store.closeCaptcha(key, PortalStore::CaptchaState::Spent);
        return SoapAnswer::response(method, SoapAnswer::element(QStringLiteral("ErrorMessage"), kWrongCode));
    }
    const QString token = m_store.issueToken(mobileNo, now());
    if (!m_store.closeCaptcha(key, PortalStore::CaptchaState::Solved, token))
        return SoapAnswer::response(method, SoapAnswer::element(QStringLiteral("ErrorMessage"), kCaptchaGone));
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
    const QString key = call.value(QStringLiteral("CaptchaKey"));
    const QString value = call.value(QStringLiteral("CaptchaVal"));
    const auto captcha = m_store.captcha(key);
    const auto checkAnswer = [](const QString& content) {
        return QStringLiteral("<ns1:CheckCaptchaResponseResponse xmlns:ns1=\"%1\">%2</ns1:CheckCaptchaResponseResponse>")
            .arg(SoapAnswer::kServiceNamespace, content);
    };
    if (captcha && captcha->state == PortalStore::CaptchaState::Solved && !captcha->token.isEmpty()
        && value == captcha->token && m_store.isTokenValid(value, QStringLiteral(""), now()))
        return QString();
    if (!captcha || captcha->state != PortalStore::CaptchaState::Open || isExpired(*captcha))
        return checkAnswer(SoapAnswer::element(QStringLiteral("ErrorMessage"), kCaptchaGone));
    if (value != captcha->answer) {
        m_store.closeCaptcha(key, PortalStore::CaptchaState::Spent);
        return checkAnswer(SoapAnswer::element(QStringLiteral("ErrorMessage"), kWrongCode));
    }
    const QString token = m_store.issueToken(QStringLiteral(""), now());
    if (!m_store.closeCaptcha(key, PortalStore::CaptchaState::Solved, token))
        return checkAnswer(SoapAnswer::element(QStringLiteral("ErrorMessage"), kCaptchaGone));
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
