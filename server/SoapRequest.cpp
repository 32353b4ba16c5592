#include "server/SoapRequest.h"

#include <QXmlStreamReader>

namespace {

// Moves to the next start element at the reader's current depth; false at
// the end of the enclosing element or at any error.
bool nextChildElement(QXmlStreamReader& reader)
{
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            reader.raiseError(QStringLiteral("no document type declarations"));
            return false;
        default:
            break;
        }
    }
    return false;
}

bool isEnvelopeElement(const QXmlStreamReader& reader, QLatin1StringView name)
{
    return reader.name() == name && reader.namespaceUri() == SoapRequest::kEnvelopeNamespace;
}

} // namespace

std::optional<SoapRequest> SoapRequest::parse(const QByteArray& body)
{
    QXmlStreamReader reader(body);
    if (!nextChildElement(reader) || !isEnvelopeElement(reader, QLatin1StringView("Envelope")))
        return std::nullopt;
    // An optional header comes before the body.
    bool inBody = false;
    while (nextChildElement(reader)) {
        if (isEnvelopeElement(reader, QLatin1StringView("Body"))) {
            inBody = true;
            break;
        }
        reader.skipCurrentElement();
    }
    if (!inBody || !nextChildElement(reader))
        return std::nullopt;

    SoapRequest call;
    call.m_method = reader.name().toString();
    call.m_methodNamespace = reader.namespaceUri().toString();
    while (nextChildElement(reader)) {
        const QString name = reader.name().toString();
        const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        if (reader.hasError())
            return std::nullopt;
        call.m_parameters.append({ name, text });
    }
    // The rest of the document must still be well-formed.
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return std::nullopt;
    }
    if (reader.hasError())
        return std::nullopt;
    return call;
}

bool SoapRequest::has(const QString& name) const
{
    for (const auto& parameter : m_parameters) {
        if (parameter.first == name)
            return true;
    }
    return false;
}

QString SoapRequest::value(const QString& name) const
{
    for (auto it = m_parameters.crbegin(); it != m_parameters.crend(); ++it) {
        if (it->first == name)
            return it->second.isNull() ? QStringLiteral("") : it->second;
    }
    return QString();
}
