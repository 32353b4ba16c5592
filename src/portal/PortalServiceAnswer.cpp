#include "portal/PortalServiceAnswer.h"

#include <QStringDecoder>

namespace {

QString decodeEntities(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

PortalServiceAnswer PortalServiceAnswer::read(const QString& answer, Flavour flavour)
{
    PortalServiceAnswer read;
    if (answer.isNull())
        read.m_kind = Kind::NoAnswer;
    else if (answer == QLatin1String("invalid"))
        read.m_kind = Kind::Invalid;
    else if (answer.isEmpty())
        read.m_kind = Kind::Empty;
    else
        read.readMarkers(answer, flavour);
    return read;
}

PortalServiceAnswer PortalServiceAnswer::readBytes(const QByteArray& bytes, Flavour flavour)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = QStringLiteral("null");
    else if (text.isNull())
        text = QStringLiteral("");
    return read(text, flavour);
}

QString PortalServiceAnswer::between(QStringView text, QStringView open, QStringView close)
{
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return QString();
    const qsizetype from = start + open.size();
    const qsizetype end = text.indexOf(close, from);
    if (end < 0)
        return QString();
    return text.mid(from, end - from).toString();
}

void PortalServiceAnswer::readMarkers(const QString& answer, Flavour flavour)
{
    m_carriesToken = answer.contains(kTokenMarker);
    m_isCaptchaCheck = answer.contains(flavour == Flavour::TokenPerNumber ? kCheckAnswerMarker : kCheckInCallMarker);
    if (answer.contains(kTokenNeededMarker)) {
        m_kind = Kind::TokenNeeded;
        return;
    }
    if (answer.contains(kSuccessMarker)) {
        m_kind = Kind::Success;
        return;
    }
    if (answer.contains(kErrorMarker)) {
        m_kind = Kind::ServerError;
        const QString text = between(answer, kErrorMarker, u"</ErrorMessage>");
        m_message = text.isNull() ? QStringLiteral("") : decodeEntities(text);
        return;
    }
    if (answer.contains(kCaptchaMarker)) {
        m_kind = Kind::Captcha;
        m_picture = between(answer, kCaptchaMarker, u"</GetCaptchaResult>");
        m_captchaKey = decodeEntities(between(answer, u"<CaptchaKey>", u"</CaptchaKey>"));
        return;
    }
    if (flavour == Flavour::CaptchaInCall) {
        if (m_isCaptchaCheck)
            readCheckAnswer(answer);
        else
            m_kind = Kind::Success;
        return;
    }
    if (!m_isCaptchaCheck) {
        m_kind = Kind::UnknownFailure;
        return;
    }
    readCheckAnswer(answer);
}

// A check answer with a token element gives the token; one whose token is
// cut short or empty is a fault of the server's, not a wrong code.
void PortalServiceAnswer::readCheckAnswer(const QString& answer)
{
    if (!m_carriesToken) {
        m_kind = Kind::WrongCode;
        return;
    }
    m_token = decodeEntities(between(answer, kTokenMarker, u"</CheckCaptchaResult>"));
    m_kind = m_token.isEmpty() ? Kind::UnknownFailure : Kind::Token;
}
