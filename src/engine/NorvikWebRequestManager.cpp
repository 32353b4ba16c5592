#include "engine/NorvikWebRequestManager.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikRequestSender.h"
#include "engine/NorvikWorkflowAction.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"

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
        elements += QLatin1Char('<') + name + QLatin1Char('>') + xmlEscape(orEmpty(value))
            + QStringLiteral("</") + name + QLatin1Char('>');
    }
    return elements;
}

void NorvikWebRequestManager::doCall(const QString& url, const QString&, const QString& params, int sendMode,
    const QString& soapAction, bool responseIsImage)
{
    m_request = NorvikRequestSender::initNorvikWebRequestManager(orEmpty(url), params, shared_from_this(),
        sendMode, soapAction, responseIsImage);
    m_request->start();
}

void NorvikWebRequestManager::gotResponse(const QString& answer)
{
    if (m_isCanceled)
        return;
    // No usable answer (none, not text, empty, or "invalid"): nothing is left
    // to wait on, so both boxes close (the request opened the progress box, or
    // the wait box in its place), or the warning would sit behind a modal box
    // until the user cancels it.
    if (answer.isEmpty() || answer.compare(QLatin1String("invalid"), Qt::CaseInsensitive) == 0) {
        ZeltoUtils::stopWaiting();
        ZeltoUtils::stopProgressBar();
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
        target->setImageValue(m_request ? m_request->responseImage() : QImage());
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

QString NorvikWebRequestManager::xmlEscape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar unit : text) {
        if (unit == u'&')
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
    auto* alert = new AlertView(kAlertTitle, message, nullptr, kBackButton);
    alert->setDeleteOnDismiss(true);
    alert->showAlert();
}
