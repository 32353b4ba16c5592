// The answers of the portal's web service, written the way an ASP.NET web
// service writes them: a SOAP 1.1 envelope, the "<method>Response" element in
// the default namespace, and the result's fields as elements whose empty
// value is written "<name />". The clients look for those very markers
// ("<ErrorMessage />" is success), so the spelling here is the protocol.
#pragma once

#include <QByteArray>
#include <QString>

class SoapAnswer {
public:
    // The namespace that ASP.NET web services use when none is configured.
    static inline const QString kServiceNamespace = QStringLiteral("http://tempuri.org/");

    // The whole answer document around `body`, UTF-8.
    static QByteArray envelope(const QString& body);
    // "<method>Response" in the service namespace around `content`.
    static QString response(const QString& method, const QString& content);
    // "<name>text</name>" with the text escaped; "<name />" for the empty text.
    static QString element(const QString& name, const QString& text);
    // Whose fault a SOAP fault is: the call's, or the server's own (it could
    // not do what a sound call asks, and the call may be sent again later).
    enum class FaultCode { Client, Server };

    // A SOAP fault for a call the service cannot take (sent with status 500).
    static QByteArray fault(const QString& reason, FaultCode code = FaultCode::Client);
};
