// The answers of the portal's SOAP web service as both clients read them
// (markers, error message, captcha picture and key, token). The seeds are the
// sample server's own answers, written by its answer writer.
#include "support/FuzzTarget.h"

#include "portal/PortalServiceAnswer.h"
#include "server/CaptchaPicture.h"
#include "server/SoapAnswer.h"

namespace {

QByteArray inCallCheck(const QString& content)
{
    return SoapAnswer::envelope(
        QStringLiteral("<ns1:CheckCaptchaResponseResponse xmlns:ns1=\"%1\">%2</ns1:CheckCaptchaResponseResponse>")
            .arg(SoapAnswer::kServiceNamespace, content));
}

QString result(const QString& method, const QString& content)
{
    return SoapAnswer::response(method, QStringLiteral("<%1Result>%2</%1Result>").arg(method, content));
}

} // namespace

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    const QString picture = QString::fromLatin1(CaptchaPicture::png(QStringLiteral("12345"), QSize(80, 40)).toBase64());
    const QString captcha = SoapAnswer::element(QStringLiteral("GetCaptchaResult"), picture)
        + SoapAnswer::element(QStringLiteral("CaptchaKey"), QStringLiteral("k1"));
    seeds.add(QStringLiteral("captcha"), SoapAnswer::envelope(SoapAnswer::response(QStringLiteral("GetCaptcha"), captcha)));
    seeds.add(QStringLiteral("token"), SoapAnswer::envelope(SoapAnswer::response(QStringLiteral("CheckCaptcha"),
        SoapAnswer::element(QStringLiteral("CheckCaptchaResult"), QStringLiteral("0a1b2c")))));
    seeds.add(QStringLiteral("token-needed"), SoapAnswer::envelope(result(QStringLiteral("GetBill"),
        SoapAnswer::element(QStringLiteral("ErrorMessage"), QStringLiteral("نیاز به ارسال توکن می باشد.")))));
    seeds.add(QStringLiteral("server-error"), SoapAnswer::envelope(result(QStringLiteral("GetBill"),
        SoapAnswer::element(QStringLiteral("ErrorMessage"), QStringLiteral("شناسه قبض & <درست> نیست")))));
    seeds.add(QStringLiteral("success"), SoapAnswer::envelope(result(QStringLiteral("GetBill"),
        SoapAnswer::element(QStringLiteral("ErrorMessage"), QString()) + SoapAnswer::element(QStringLiteral("Amount"), QStringLiteral("1200")))));
    seeds.add(QStringLiteral("in-call-token"), inCallCheck(SoapAnswer::element(QStringLiteral("CheckCaptchaResult"), QStringLiteral("t"))));
    seeds.add(QStringLiteral("in-call-wrong"), inCallCheck(SoapAnswer::element(QStringLiteral("ErrorMessage"), QStringLiteral("x"))));
    seeds.add(QStringLiteral("fault"), SoapAnswer::fault(QStringLiteral("The request is not a SOAP call.")));
    seeds.add(QStringLiteral("invalid"), "invalid");
}

QList<QByteArray> fuzz::dictionary()
{
    QList<QByteArray> tokens = { "invalid", "</ErrorMessage>", "</GetCaptchaResult>", "<CaptchaKey>", "</CaptchaKey>",
        "</CheckCaptchaResult>", "&amp;", "&lt;", "&#x", "&#", ";", "\xff" };
    for (const QString& marker : { PortalServiceAnswer::kTokenNeededMarker, PortalServiceAnswer::kSuccessMarker,
             PortalServiceAnswer::kErrorMarker, PortalServiceAnswer::kCaptchaMarker, PortalServiceAnswer::kCheckAnswerMarker,
             PortalServiceAnswer::kCheckInCallMarker, PortalServiceAnswer::kTokenMarker })
        tokens.append(marker.toUtf8());
    return tokens;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (const auto flavour : { PortalServiceAnswer::Flavour::TokenPerNumber, PortalServiceAnswer::Flavour::CaptchaInCall }) {
        const PortalServiceAnswer answer = PortalServiceAnswer::readBytes(bytes, flavour);
        answer.message().size();
    }
    return 0;
}
