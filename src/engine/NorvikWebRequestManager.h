#pragma once
// The engine's side of the three web commands: webRequestCall (GET or POST,
// text answer), webRequestImageCall (the same request, image answer) and
// webServiceCall (SOAP 1.1). One manager per command execution: it reads the
// command, builds the query text or the SOAP envelope, sends it through a
// NorvikRequestSender with itself as the receiver, and when the answer comes
// stores it in the command's result variable and raises the command's result
// signal on the state that ran the command.
//
// A text answer arrives from the main loop after the command list has ended;
// an image answer arrives inside the command, before the next one runs.
//
// Parameter names and values are form-encoded (UTF-8) in queries and form
// bodies and XML-escaped inside the SOAP envelope, so a value can never split
// a pair or add an element; a value's characters that XML cannot carry are
// dropped from the envelope, a carriage return goes as a character
// reference (so that it is not read as a line feed), and a method or
// parameter name that is not an XML name fails the command before anything
// is sent. Apostrophes are left as they are, so that the
// sender's rewrite of them in bodies still applies.

#include "engine/NorvikRequestReceiver.h"
#include "engine/NorvikRequestSender.h"
#include "engine/XmlNode.h"

#include <QPointer>
#include <QString>

#include <memory>

class NorvikCommandRunner;

class NorvikWebRequestManager : public NorvikRequestReceiver,
                                public std::enable_shared_from_this<NorvikWebRequestManager> {
public:
    // The namespace that ASP.NET web services use when none is configured.
    static inline const QString kDefaultSoapNamespace = QStringLiteral("http://tempuri.org/");
    static inline const QString kAlertTitle = QStringLiteral("اخطار");
    static inline const QString kNoAccessMessage = QStringLiteral("عدم دسترسي به سرويس");
    static inline const QString kServerErrorMessage = QStringLiteral("بروز خطای داخلی سرور");
    static inline const QString kBackButton = QStringLiteral("بازگشت");

    static std::shared_ptr<NorvikWebRequestManager> init(std::shared_ptr<NorvikCommandRunner> commandRunner);
    explicit NorvikWebRequestManager(std::shared_ptr<NorvikCommandRunner> commandRunner);

    void callWebRequestFromXML(const XmlNode& element, bool responseIsImage);
    void callWebServiceFromXML(const XmlNode& element);

    QString prepareWebRequestParams(const XmlNodePtr& outputParams) const;
    QString prepareWebServiceInputXML(const XmlNodePtr& outputParams, const QString& methodName) const;
    QString prepareWebServiceParams(const XmlNodePtr& outputParams) const;

    void doCall(const QString& url, const QString& serviceName, const QString& params, int sendMode,
        const QString& soapAction, bool responseIsImage);
    void doMultipartCall(const QString&, const QString&, const XmlNodePtr&, const XmlNodePtr&) {}
    QString prepareMultipartInputXML(const XmlNodePtr&) const { return {}; }

    void gotResponse(const QString& answer) override;
    void prepareResultVariable(const QString& answer);
    void sendSignal();
    void cancel() { m_isCanceled = true; }

    const std::shared_ptr<NorvikCommandRunner>& commandRunner() const { return m_commandRunner; }
    const QString& resultVariableName() const { return m_resultVariableName; }
    const QString& resultSignalName() const { return m_resultSignalName; }
    bool isCanceled() const { return m_isCanceled; }
    NorvikRequestSender* request() const { return m_request.data(); }
    bool responseIsImage() const { return m_responseIsImage; }

    // The SOAP 1.1 envelope of a call: `method` in the default namespace
    // around the parameter elements, written as they are given. A method name
    // that is not an XML name without a prefix (the empty one included)
    // raises NorvikException.
    static QString soapEnvelope(const QString& methodName, const QString& parameterElements);
    // application/x-www-form-urlencoded (UTF-8), apostrophes kept.
    static QString formEncode(const QString& text);
    // "&", "<" and ">" as entities, a carriage return as "&#13;"; quotes
    // kept; characters that XML 1.0 cannot carry (controls other than tab
    // and line ends, U+FFFE, U+FFFF, a lone surrogate) dropped.
    static QString xmlEscape(const QString& text);
    // One parameter element of an envelope, its value escaped. A name that is
    // not an XML name without a prefix (NCName) raises NorvikException: the
    // command fails instead of sending an envelope no server can read.
    static QString soapParameter(const QString& name, const QString& value);
    static bool isXmlName(const QString& name);

private:
    void readResultAttributes(const XmlNode& element);
    void showAlert(const QString& message) const;

    std::shared_ptr<NorvikCommandRunner> m_commandRunner;
    QString m_resultVariableName;
    QString m_resultSignalName;
    bool m_isCanceled = false;
    QPointer<NorvikRequestSender> m_request;
    bool m_responseIsImage = false;
};
