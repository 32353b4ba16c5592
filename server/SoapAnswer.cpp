#include "server/SoapAnswer.h"

QByteArray SoapAnswer::envelope(const QString& body)
{
    const QString document = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
        "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
        "<soap:Body>%1</soap:Body></soap:Envelope>").arg(body);
    return document.toUtf8();
}

QString SoapAnswer::response(const QString& method, const QString& content)
{
    return QStringLiteral("<%1Response xmlns=\"%2\">%3</%1Response>").arg(method, kServiceNamespace, content);
}

QString SoapAnswer::element(const QString& name, const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("<%1 />").arg(name);
    return QStringLiteral("<%1>%2</%1>").arg(name, text.toHtmlEscaped());
}

QByteArray SoapAnswer::fault(const QString& reason, FaultCode code)
{
    return envelope(QStringLiteral("<soap:Fault><faultcode>%1</faultcode>%2</soap:Fault>")
                        .arg(code == FaultCode::Server ? QStringLiteral("soap:Server") : QStringLiteral("soap:Client"),
                            element(QStringLiteral("faultstring"), reason)));
}
