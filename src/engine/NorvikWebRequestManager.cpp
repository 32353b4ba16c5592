#include "engine/NorvikWebRequestManager.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikRequestSender.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/NorvikException.h"
#include "foundation/ZeltoUtils.h"

#include <QUrl>

namespace {

const QString kSoapEnvelopeStart = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    "<SOAP-ENV:Envelope"
    " xmlns:SOAP-ENV='http://schemas.xmlsoap.org/soap/envelope/'"
    " xmlns:SOAP-ENC='http://schemas.xmlsoap.org/soap/encoding/'"
    " xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'"
    " xmlns:xsd='http://www.w3.org/2001/XMLSchema'>"
    "<SOAP-ENV:Body>");
const QString kSoapEnvelopeEnd = QStringLiteral("</SOAP-ENV:Body></SOAP-ENV:Envelope>");

// A missing attribute reads as the empty text.
QString orEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

std::shared_ptr<NorvikWebRequestManager> NorvikWebRequestManager::init(std::shared_ptr<NorvikCommandRunner> commandRunner)
{
    return std::make_shared<NorvikWebRequestManager>(std::move(commandRunner));
}

NorvikWebRequestManager::NorvikWebRequestManager(std::shared_ptr<NorvikCommandRunner> commandRunner)
    : m_commandRunner(std::move(commandRunner))
{
}

void NorvikWebRequestManager::readResultAttributes(const XmlNode& element)
{
    m_resultVariableName = element.getAttribute(nullptr, QStringLiteral("resultVariable"));
    m_resultSignalName = element.getAttribute(m_commandRunner.get(), QStringLiteral("resultSignalName"));
}

void NorvikWebRequestManager::callWebRequestFromXML(const XmlNode& element, bool responseIsImage)
{
    m_responseIsImage = responseIsImage;
    const NorvikCommandRunner* runner = m_commandRunner.get();
    const QString url = element.getAttribute(runner, QStringLiteral("url"));
    const QString serviceName = element.getAttribute(runner, QStringLiteral("serviceName"));
    readResultAttributes(element);
    const QString method = element.getAttribute(runner, QStringLiteral("method"));
    const XmlNodePtr outputParams = element.getChildNodeByTag(QStringLiteral("outputParams"));
    const XmlNodePtr fileUpload = element.getChildNodeByTag(QStringLiteral("fileUpload"));

    if (method == u"POST_MULTIPART" || fileUpload) {
        doMultipartCall(url, serviceName, outputParams, fileUpload);
        return;
    }
    const int sendMode = method == u"POST" ? NorvikRequestSender::POST : NorvikRequestSender::GET;
    doCall(url, serviceName, prepareWebRequestParams(outputParams), sendMode, QString(), responseIsImage);
}

void NorvikWebRequestManager::callWebServiceFromXML(const XmlNode& element)
{
    const NorvikCommandRunner* runner = m_commandRunner.get();
    const QString url = element.getAttribute(runner, QStringLiteral("url"));
    const QString serviceName = element.getAttribute(runner, QStringLiteral("serviceName"));
    readResultAttributes(element);
    const QString methodName = element.getAttribute(runner, QStringLiteral("methodName"));
    const QString soapAction = element.getAttribute(runner, QStringLiteral("SOAPAction"));
    const XmlNodePtr outputParams = element.getChildNodeByTag(QStringLiteral("outputParams"));

    const QString body = prepareWebServiceInputXML(outputParams, methodName);
    doCall(url, serviceName, body, NorvikRequestSender::WEBSERVICE, soapAction, false);
}

QString NorvikWebRequestManager::prepareWebRequestParams(const XmlNodePtr& outputParams) const
{
    if (!outputParams)
        return QStringLiteral("");
    QString query;
    for (const XmlNodePtr& param : outputParams->children()) {
        if (!param->isElement())
            continue;
        const QString name = param->getAttribute(nullptr, QStringLiteral("name"));
        const QString value = param->getAttribute(m_commandRunner.get(), QStringLiteral("value"));
        query += QLatin1Char('&') + formEncode(orEmpty(name)) + QLatin1Char('=') + formEncode(orEmpty(value));
    }
    return query.isEmpty() ? QStringLiteral("") : query.mid(1);
}

QString NorvikWebRequestManager::prepareWebServiceInputXML(const XmlNodePtr& outputParams,
    const QString& methodName) const
{
    return soapEnvelope(methodName, prepareWebServiceParams(outputParams));
}

QString NorvikWebRequestManager::soapEnvelope(const QString& methodName, const QString& parameterElements)
{
    const QString method = orEmpty(methodName);
    if (!isXmlName(method))
        throw NorvikException(QStringLiteral("A web-service method name is not an XML name: ") + method);
    return kSoapEnvelopeStart
        + QLatin1Char('<') + method + QStringLiteral(" xmlns=\"") + kDefaultSoapNamespace + QStringLiteral("\">")
        + parameterElements
        + QStringLiteral("</") + method + QLatin1Char('>')
        + kSoapEnvelopeEnd;
}

QString NorvikWebRequestManager::prepareWebServiceParams(const XmlNodePtr& outputParams) const
{
    QString elements;
    if (!outputParams)
        return elements;
    for (const XmlNodePtr& param : outputParams->children()) {
        if (!param->isElement())
            continue;
        const QString name = orEmpty(param->getAttribute(nullptr, QStringLiteral("name")));
        const QString value = param->getAttribute(m_commandRunner.get(), QStringLiteral("value"));
        elements += soapParameter(name, orEmpty(value));
    }
    return elements;
}

void NorvikWebRequestManager::doCall(const QString& url, const QString&, const QString& params, int sendMode,
    const QString& soapAction, bool responseIsImage)
{
    // An answer that comes after the service ended is for nobody.
    workFor(m_commandRunner->serviceRun());
    m_request = NorvikRequestSender::initNorvikWebRequestManager(orEmpty(url), params, shared_from_this(),
        sendMode, soapAction, responseIsImage);
    m_request->start();
}

void NorvikWebRequestManager::gotResponse(const QString& answer)
{
    if (m_isCanceled)
        return;
    // No usable answer (none, not text, empty, or "invalid"); the sender has
    // closed the boxes already, so the warning is not left behind one.
    if (answer.isEmpty() || answer.compare(QLatin1String("invalid"), Qt::CaseInsensitive) == 0) {
        showAlert(answer.isEmpty() ? kServerErrorMessage : kNoAccessMessage);
        return;
    }
    // An image that could not be read is no answer: nothing is set, no signal.
    if (m_responseIsImage && (!m_request || m_request->responseImage().isNull()))
        return;
    prepareResultVariable(answer);
    sendSignal();
}

void NorvikWebRequestManager::prepareResultVariable(const QString& answer)
{
    if (m_resultVariableName.isNull())
        return;
    const NorvikVariableValuePtr target = m_commandRunner->getParamValue(m_resultVariableName);
    if (!target)
        return;
    if (m_responseIsImage) {
        // Only the picture: the variable's text stays as the service set it.
        const QString text = target->getStringValue();
        target->setImageValue(m_request ? m_request->responseImage() : QImage());
        target->setStringValue(text);
        return;
    }
    target->setStringValue(answer);
}

void NorvikWebRequestManager::sendSignal()
{
    const auto& action = m_commandRunner->getAction();
    if (m_resultSignalName.isNull() || !action)
        return;
    action->doSignal(m_resultSignalName);
}

QString NorvikWebRequestManager::formEncode(const QString& text)
{
    QByteArray encoded = QUrl::toPercentEncoding(text, QByteArrayLiteral("'"));
    encoded.replace("%20", "+");
    return QString::fromLatin1(encoded);
}

QString NorvikWebRequestManager::soapParameter(const QString& name, const QString& value)
{
    if (!isXmlName(name))
        throw NorvikException(QStringLiteral("A web-service parameter name is not an XML name: ") + name);
    return QLatin1Char('<') + name + QLatin1Char('>') + xmlEscape(value) + QStringLiteral("</") + name
        + QLatin1Char('>');
}

bool NorvikWebRequestManager::isXmlName(const QString& name)
{
    if (name.isEmpty() || !name.isValidUtf16())
        return false;
    bool first = true;
    for (const char32_t c : name.toUcs4()) {
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'
            || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
            || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
            || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
            || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
        const bool later = (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7
            || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
        if (!start && (first || !later))
            return false;
        first = false;
    }
    return true;
}

QString NorvikWebRequestManager::xmlEscape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        // A pair of surrogates is one character; a lone one is none.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            escaped += unit;
            escaped += text[++i];
            continue;
        }
        const char16_t c = unit.unicode();
        const bool carried = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD);
        if (!carried)
            continue;
        // Every XML reader turns a raw carriage return (alone or before a
        // line feed) into a line feed; the reference arrives as it was sent.
        if (unit == u'\r')
            escaped += QStringLiteral("&#13;");
        else if (unit == u'&')
            escaped += QStringLiteral("&amp;");
        else if (unit == u'<')
            escaped += QStringLiteral("&lt;");
        else if (unit == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += unit;
    }
    return escaped;
}

void NorvikWebRequestManager::showAlert(const QString& message) const
{
    ZeltoUtils::showAlert(kAlertTitle, message, kBackButton);
}
