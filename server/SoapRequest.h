// One SOAP 1.1 call as the portal's clients post it: the method element
// inside the envelope's body, and its child elements as the call's
// parameters, in the order they came. Several parameters may share a name
// (a second captcha pair after a wrong code); value() gives the last one.
//
// Reading refuses anything but a plain envelope: a document type declaration
// (no entities of the sender's are expanded), a body without a method, or
// text that is not well-formed XML.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

class SoapRequest {
public:
    static inline const QString kEnvelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

    // The call in `body`; nothing when the body is not a SOAP 1.1 call.
    static std::optional<SoapRequest> parse(const QByteArray& body);

    const QString& method() const { return m_method; }
    const QString& methodNamespace() const { return m_methodNamespace; }
    const QList<QPair<QString, QString>>& parameters() const { return m_parameters; }

    bool has(const QString& name) const;
    // The last parameter of that name; a null text when there is none.
    QString value(const QString& name) const;

private:
    QString m_method;
    QString m_methodNamespace;
    QList<QPair<QString, QString>> m_parameters;
};
