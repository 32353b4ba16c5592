#include "engine/NorvikRequestSender.h"

#include "engine/ApplicationNetwork.h"
#include "engine/ContentDecoder.h"
#include "engine/NetworkRedirect.h"
#include "engine/NorvikCommandBudget.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikRequestDataReceiver.h"
#include "engine/NorvikRequestReceiver.h"
#include "engine/NorvikWebRequestManager.h"
#include "engine/PlainAnswerNetwork.h"
#include "engine/RequestStacks.h"
#include "foundation/DataScanException.h"
#include "foundation/IOReader.h"
#include "foundation/ZeltoUtils.h"
#include "platform/ImageDecoder.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

int s_defaultTimeoutMs = 60 * 1000;
// A request that waited in its host's line for its time-out, the host
// sending nothing on the requests ahead of it, fails as a time-out does.
const QString kWaitedInLineReason = QStringLiteral("No connection to the host was free within the request's time-out.");
int s_underway = 0;
int s_imageFetchTimeoutMs = 20 * 1000;
qint64 s_responseSizeLimit = NorvikRequestSender::kDefaultResponseSizeLimit;

// The sendable form of a URL text: http or https with a host, or nothing.
std::optional<QUrl> sendableUrl(const QString& text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (!ApplicationNetwork::isWebAddress(url))
        return std::nullopt;
    return url;
}

// Whether an answer came: any HTTP status with its whole body, an error
// status included. Qt reports an error status as an error of its own
// (content, protocol, server, or proxy authentication for 407; a 301 with no
// place to go as an unknown protocol), but the reply then still carries the
// status. A network error (refused, reset, cut off mid-body, timed out, TLS
// refused) and a response that broke the protocol part way mean no answer,
// status or not.
bool isHttpStatusOnly(const QNetworkReply& reply)
{
    const int code = reply.error();
    if (code == QNetworkReply::NoError)
        return true;
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return false;
    const bool networkError = code < QNetworkReply::ProxyConnectionRefusedError;
    return !networkError && code != QNetworkReply::ProtocolFailure;
}

// A null QString when the bytes are not UTF-8; the empty (non-null) text for no bytes.
QString decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    return text.isNull() ? QStringLiteral("") : text;
}

// Room for a whole answer at once, taken before its first byte is kept: a
// buffer grown as the bytes come is copied as it grows, and so held twice
// for a moment. Room that is never written costs no memory.
void makeRoomForAnswer(QByteArray& answer, const ContentDecoder& decoder, qint64 statedLength, qint64 limit)
{
    const bool lengthKnown = decoder.passesAsItIs() && statedLength >= 0;
    answer.reserve(qsizetype(lengthKnown ? std::min(statedLength, limit) : limit));
}

struct FetchedBytes {
    QByteArray bytes;
    bool answered = false;
};

// One content fetched on a helper thread's own network stack and loop. Its
// redirects are decided at their heads by the app's one rule, so a
// redirect's body is never read; the content is read through a bounded
// buffer and decoded as it comes, so the picture is held once, never more
// than its limit.
class BlockingFetch {
public:
    BlockingFetch(int timeoutMs, qint64 sizeLimit)
        : m_timeoutMs(timeoutMs)
        , m_sizeLimit(sizeLimit)
    {
        ApplicationNetwork::setUp(m_network);
    }

    // The whole content of the URL, or nothing: the fetch gives up after the
    // time-out, as soon as the content announces or brings more than the
    // limit, and as soon as it cannot be decoded.
    std::optional<QByteArray> run(const QUrl& url)
    {
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &m_context, [this] { m_reply->abort(); });
        get(url);
        deadline.start(m_timeoutMs);
        if (!m_reply->isFinished())
            m_loop.exec();
        // A picture the server compressed all the same, cut or not, is read here.
        if (ApplicationNetwork::endedAtInterimHead(*m_reply) || !isHttpStatusOnly(*m_reply) || !takeWhatCame()
            || !m_decoder->finish())
            return std::nullopt;
        m_bytes.squeeze();
        return std::move(m_bytes);
    }

private:
    void get(const QUrl& url)
    {
        m_reply = m_network.get(NetworkRedirect::requestTo(url, m_timeoutMs));
        ApplicationNetwork::boundReadBuffer(*m_reply);
        QObject::connect(m_reply, &QNetworkReply::finished, &m_loop, &QEventLoop::quit);
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, &m_context, [this] { takeHead(); });
        QObject::connect(m_reply, &QNetworkReply::readyRead, &m_context, [this] {
            if (!takeWhatCame())
                m_reply->abort();
        });
    }

    // A redirect is followed or refused at its head, and a length past the
    // limit is refused there, before any of the body is read. An
    // informational head ends the reply with no picture: the stack keeps the
    // answer after it out of reach, and goes with the fetch.
    void takeHead()
    {
        if (ApplicationNetwork::endedAtInterimHead(*m_reply)) {
            m_reply->abort();
            return;
        }
        const NetworkRedirect redirect = NetworkRedirect::of(*m_reply, m_redirects, NetworkRedirect::Hosts::Any);
        if (redirect.verdict() == NetworkRedirect::Verdict::Follow) {
            ++m_redirects;
            follow(redirect.target());
            return;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (redirect.verdict() == NetworkRedirect::Verdict::Refuse || (length.isValid() && length.toLongLong() > m_sizeLimit)) {
            m_reply->abort();
            return;
        }
        startAnswer();
    }

    // The redirect's connection goes without another word to the fetch,
    // which asks the new place. The stack deletes the reply with itself if
    // the loop has not by then.
    void follow(const QUrl& target)
    {
        QNetworkReply* redirected = m_reply;
        QObject::disconnect(redirected, nullptr, &m_loop, nullptr);
        QObject::disconnect(redirected, nullptr, &m_context, nullptr);
        redirected->abort();
        redirected->deleteLater();
        get(target);
    }

    void startAnswer()
    {
        m_bytes.clear();
        m_received = 0;
        m_decoder = std::make_unique<ContentDecoder>(m_reply->rawHeader("Content-Encoding"), m_sizeLimit);
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        makeRoomForAnswer(m_bytes, *m_decoder, length.isValid() ? length.toLongLong() : -1, m_sizeLimit);
    }

    bool takeWhatCame()
    {
        if (!m_decoder)
            startAnswer();
        const QByteArray piece = m_reply->readAll();
        m_received += piece.size();
        return m_received <= m_sizeLimit && m_decoder->decode(piece, [this](QByteArrayView decoded) {
            m_bytes.append(decoded);
            return true;
        });
    }

    const int m_timeoutMs;
    const qint64 m_sizeLimit;
    // Owns every reply of the fetch.
    PlainAnswerNetwork m_network;
    QEventLoop m_loop;
    // The receiver of the fetch's own connections, which go with it.
    QObject m_context;
    QNetworkReply* m_reply = nullptr;
    int m_redirects = 0;
    QByteArray m_bytes;
    qint64 m_received = 0;
    std::unique_ptr<ContentDecoder> m_decoder;
};

// Reads the whole content of a URL on a private network stack in a helper
// thread and waits for it here. The calling thread blocks without running its
// event loop, so no timer, socket or other event of the service is handled
// while the image is fetched.
QByteArray fetchBlocking(const QUrl& url, int timeoutMs, qint64 sizeLimit)
{
    auto result = std::make_shared<FetchedBytes>();
    QThread* helper = QThread::create([url, timeoutMs, sizeLimit, result] {
        BlockingFetch fetch(timeoutMs, sizeLimit);
        if (std::optional<QByteArray> bytes = fetch.run(url)) {
            result->bytes = std::move(*bytes);
            result->answered = true;
        }
    });
    helper->start();
    // The helper ends itself at its deadline; the grace only guards against a
    // network stack that does not honour abort().
    constexpr int kGraceMs = 2000;
    if (!helper->wait(QDeadlineTimer(timeoutMs + kGraceMs))) {
        QObject::connect(helper, &QThread::finished, helper, &QObject::deleteLater);
        return {};
    }
    delete helper;
    return result->answered ? result->bytes : QByteArray();
}

} // namespace

NorvikRequestSender::NorvikRequestSender(const QString& url, const QString& param, int sendMode,
    const QString& soapAction, bool responseIsImage, ReceiverKind kind, NorvikRequestReceiver* receiver)
    : m_sendMode(sendMode)
    , m_param(param)
    , m_url(url)
    , m_soapAction(soapAction)
    , m_responseIsImage(responseIsImage)
    , m_receiverKind(kind)
    , m_receiver(receiver)
{
    // A request made for released objects is not sent (run()).
    if (m_receiver && m_receiver->serviceHasEnded()) {
        m_receiver = nullptr;
        m_forEndedService = true;
    }
    if (m_receiver)
        m_receiver->m_requestsInFlight.append(this);
    restSendData();
}

NorvikRequestSender::~NorvikRequestSender()
{
    if (m_started && !m_ended)
        --s_underway;
    dropReply();
    // A request the user waited on that goes before it has ended leaves the list of the boxes.
    if (m_waitedOn)
        releaseBoxes();
    if (m_receiver)
        m_receiver->m_requestsInFlight.removeAll(this);
}

NorvikRequestSender* NorvikRequestSender::init(const QString& url, const QString& param, NorvikRequestReceiver* rec,
    int sendMode, const QString& soapAction, bool responseIsImage)
{
    return new NorvikRequestSender(url, param, sendMode, soapAction, responseIsImage,
        ReceiverKind::WebServiceClient, rec);
}

NorvikRequestSender* NorvikRequestSender::initNorvikWebRequestManager(const QString& url, const QString& param,
    std::shared_ptr<NorvikWebRequestManager> manager, int sendMode, const QString& soapAction, bool responseIsImage)
{
    auto* sender = new NorvikRequestSender(url, param, sendMode, soapAction, responseIsImage,
        ReceiverKind::WebRequestManager, manager.get());
    sender->m_managerHold = std::move(manager);
    return sender;
}

NorvikRequestSender* NorvikRequestSender::initNewServices(const QString& url, const QString& param,
    NorvikRequestReceiver* newServices, int sendMode, const QString& soapAction, bool responseIsImage)
{
    return new NorvikRequestSender(url, param, sendMode, soapAction, responseIsImage,
        ReceiverKind::NewServices, newServices);
}

NorvikRequestSender* NorvikRequestSender::initCatalogueList(const QString& url, NorvikRequestDataReceiver* newServices)
{
    auto* sender = new NorvikRequestSender(url, QStringLiteral(""), GET, QStringLiteral(""), false,
        ReceiverKind::NewServices, newServices);
    sender->m_dataReceiver = newServices;
    sender->m_getAsNsData = true;
    return sender;
}

NorvikRequestSender* NorvikRequestSender::initServiveUpdater(const QString& url, const QString& param,
    NorvikRequestDataReceiver* serviceUpdater, int sendMode, const QString& soapAction, bool responseIsImage)
{
    auto* sender = new NorvikRequestSender(url, param, sendMode, soapAction, responseIsImage,
        ReceiverKind::ServiceUpdater, serviceUpdater);
    sender->m_dataReceiver = serviceUpdater;
    return sender;
}

int NorvikRequestSender::defaultTimeoutMs() { return s_defaultTimeoutMs; }
void NorvikRequestSender::setDefaultTimeoutMs(int ms) { s_defaultTimeoutMs = ms; }
int NorvikRequestSender::imageFetchTimeoutMs() { return s_imageFetchTimeoutMs; }
void NorvikRequestSender::setImageFetchTimeoutMs(int ms) { s_imageFetchTimeoutMs = ms; }
qint64 NorvikRequestSender::responseSizeLimit() { return s_responseSizeLimit; }
void NorvikRequestSender::setResponseSizeLimit(qint64 bytes) { s_responseSizeLimit = bytes; }

QString NorvikRequestSender::joinQuery(const QString& url, const QString& data)
{
    if (data.isEmpty())
        return url;
    if (!url.contains(QLatin1Char('?')))
        return url + QLatin1Char('?') + data;
    const bool openEnded = url.endsWith(QLatin1Char('?')) || url.endsWith(QLatin1Char('&'));
    return openEnded ? url + data : url + QLatin1Char('&') + data;
}

QString NorvikRequestSender::readConnectionStream(const QByteArray& bytes)
{
    IOReader reader(bytes);
    return reader.readScrambledString();
}

void NorvikRequestSender::start()
{
    if (m_started)
        return;
    m_started = true;
    ++s_underway;
    run();
}

int NorvikRequestSender::underway() { return s_underway; }

// Every request that shows the boxes is one the user waits on, the catalogue's
// included: on the list, no other request's end can close the boxes under it,
// and their cancel button reaches it.
bool NorvikRequestSender::userWaits() const
{
    return m_showWaiting;
}

bool NorvikRequestSender::saysWhenUnreachable() const
{
    const bool webClient = m_receiverKind == ReceiverKind::WebServiceClient
        || m_receiverKind == ReceiverKind::WebRequestManager;
    return webClient && m_showWaiting;
}

// The request no longer holds the boxes up. They close unless another
// request the user waits on still runs: the boxes stand for all of them, and
// a request nobody waited on (a silent check) closes them on the same terms.
void NorvikRequestSender::releaseBoxes()
{
    m_waitedOn = false;
    ZeltoUtils::stopWaitingOn(this);
}

void NorvikRequestSender::run()
{
    if (m_forEndedService) {
        end();
        return;
    }
    if (userWaits()) {
        m_waitedOn = true;
        ZeltoUtils::waitOn(this);
    }
    if (m_responseIsImage) {
        getImageFromUrl(m_url, m_sendData);
        return;
    }
    if (m_sendMode != POST) {
        if (m_sendMode == WEBSERVICE)
            performPOSTRequest(m_url, m_sendData);
        else
            performGETRequest(m_url, m_sendData);
        return;
    }
    if (m_sendData.isEmpty())
        performGETRequest(m_url, m_sendData);
    else
        performPOSTRequest(m_url, m_sendData);
}

void NorvikRequestSender::getImageFromUrl(const QString& url, const QString& data)
{
    // The sender is done whatever the receiver does with the answer, even
    // when the receiver's work raises into the command that started it.
    struct EndOnExit {
        NorvikRequestSender* sender;
        ~EndOnExit() { sender->end(); }
    } endOnExit { this };

    m_responseImage = QImage();
    if (const auto target = sendableUrl(joinQuery(url, data))) {
        // The wait is the server's, not the service's: it is not spent from
        // the run's time, but from the run's limit on network waits.
        const NorvikCommandBudget::NetworkWait wait;
        const QByteArray bytes = fetchBlocking(*target, wait.timeoutMs(s_imageFetchTimeoutMs), s_responseSizeLimit);
        if (!bytes.isEmpty())
            m_responseImage = ImageDecoder::fromData(bytes);
    }
    releaseBoxes();
    if (m_receiverKind == ReceiverKind::WebRequestManager && m_receiver)
        m_receiver->gotResponse(QStringLiteral("ok"));
}

void NorvikRequestSender::performPOSTRequest(const QString& url, const QString& data)
{
    const auto target = sendableUrl(url);
    if (!target) {
        showConnectionAlert();
        return;
    }
    QString body = data;
    body.replace(QLatin1Char('\''), QLatin1Char('"'));
    const QByteArray bytes = body.toUtf8();

    QNetworkRequest request = NetworkRedirect::requestTo(*target, kPostTimeoutMs);
    request.setRawHeader("Content-Type", body.startsWith(QLatin1String("<?xml"))
            ? QByteArrayLiteral("text/xml; charset=utf-8")
            : QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    m_turn = network().post(request, bytes, [this](QNetworkReply& reply) { startConnection(reply); },
        [this] { didFail(kWaitedInLineReason); });
    if (nobodyWaits())
        m_turn.forNobody();
}

void NorvikRequestSender::performGETRequest(const QString& url, const QString& data)
{
    const auto target = sendableUrl(joinQuery(url, data));
    if (!target) {
        showConnectionAlert();
        return;
    }
    QNetworkRequest request = NetworkRedirect::requestTo(*target, s_defaultTimeoutMs);
    // The same field given two values, the way the server has always seen it.
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded, text/xml; charset=utf-8");
    request.setRawHeader("Content-Length", "0");
    m_turn = network().get(request, [this](QNetworkReply& reply) { startConnection(reply); },
        [this] { didFail(kWaitedInLineReason); });
    if (nobodyWaits())
        m_turn.forNobody();
}

void NorvikRequestSender::startConnection(QNetworkReply& reply)
{
    m_reply = &reply;
    m_webData.clear();
    m_receivedBytes = 0;
    m_decoder.reset();
    ApplicationNetwork::boundReadBuffer(reply);
    connect(&reply, &QNetworkReply::metaDataChanged, this, &NorvikRequestSender::didReceiveResponse);
    connect(&reply, &QNetworkReply::readyRead, this, &NorvikRequestSender::didReceiveData);
    connect(&reply, &QNetworkReply::finished, this, &NorvikRequestSender::didFinish);
}

// No request can be made of this URL: the boxes close (unless another
// request the user waits on still runs) so that the alert is not left under a
// box that nothing will close.
void NorvikRequestSender::showConnectionAlert()
{
    releaseBoxes();
    ZeltoUtils::showAlert(kNoConnectionTitle, kNoConnectionMessage, kNoConnectionButton);
    end();
}

void NorvikRequestSender::didReceiveResponse()
{
    if (refusedInterimHead())
        return;
    // A redirect is decided at its head: its body is never read.
    if (followRedirect(*m_reply))
        return;
    m_webData.clear();
    m_receivedBytes = 0;
    m_decoder = std::make_unique<ContentDecoder>(m_reply->rawHeader("Content-Encoding"), s_responseSizeLimit);
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    m_dataSize = length.isValid() ? length.toLongLong() : -1;
    if (!failsPastTheLimit(std::max<qint64>(m_dataSize, 0)))
        makeRoomForAnswer(m_webData, *m_decoder, m_dataSize, s_responseSizeLimit);
}

void NorvikRequestSender::didReceiveData()
{
    if (tookWhatCame())
        reportProgress();
}

// The body is decoded as it comes and only its decoded bytes are kept, so an
// answer is held once, whatever the server's coding. A body that does not
// decode is told when the answer ends, where the body of a redirect is
// passed over; meanwhile nothing more of it is kept.
bool NorvikRequestSender::tookWhatCame()
{
    if (!m_decoder)
        m_decoder = std::make_unique<ContentDecoder>(m_reply->rawHeader("Content-Encoding"), s_responseSizeLimit);
    if (failsPastTheLimit(m_reply->bytesAvailable()))
        return false;
    const QByteArray piece = m_reply->readAll();
    m_receivedBytes += piece.size();
    const bool decoded = m_decoder->decode(piece, [this](QByteArrayView bytes) {
        m_webData.append(bytes);
        return true;
    });
    if (!decoded)
        m_webData.clear();
    return true;
}

bool NorvikRequestSender::failsPastTheLimit(qint64 more)
{
    if (m_receivedBytes + more <= s_responseSizeLimit)
        return false;
    // Nothing more is read: the connection goes now.
    dropReply();
    didFail(QStringLiteral("The answer is larger than %1 bytes.").arg(s_responseSizeLimit));
    return true;
}

void NorvikRequestSender::reportProgress()
{
    // The boxes stand for another service's work now.
    if (m_forEndedService)
        return;
    const bool quietReceiver = m_receiverKind == ReceiverKind::NewServices
        || m_receiverKind == ReceiverKind::ServiceUpdater;
    if (quietReceiver || m_getAsNsData)
        return;
    // An unknown length (none, zero or less) shows half way.
    if (m_dataSize <= 0) {
        ZeltoUtils::setProgressBar(50);
        return;
    }
    const float ratio = float(m_receivedBytes) / float(m_dataSize);
    ZeltoUtils::setProgressBar(int(std::min(ratio * 100.0f, 100.0f)));
}

void NorvikRequestSender::didFinish()
{
    QNetworkReply* reply = m_reply;
    // A head the stack told only with its end is decided now.
    if (refusedInterimHead() || followRedirect(*reply))
        return;
    if (!isHttpStatusOnly(*reply)) {
        didFail(reply->errorString());
        return;
    }
    if (!tookWhatCame() || !decodedWhole())
        return;
    if (m_waitedOn)
        releaseBoxes();
    m_answerStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    try {
        deliverAnswer();
    } catch (const std::exception& error) {
        // The receiver's work failed outside any command list: it ends here
        // the way a failed command list ends.
        qWarning("NorvikRequestSender: answer handling failed: %s", error.what());
        NorvikCommandRunner::reportFailure();
    }
    end();
}

// A server may compress its answer though it was asked for it as it is: the
// body was decoded as it came, and one whose coded stream does not end with
// it (cut short, corrupt) or that decoded past the size limit fails as a cut
// does.
bool NorvikRequestSender::decodedWhole()
{
    if (m_decoder && !m_decoder->finish()) {
        didFail(m_decoder->errorString());
        return false;
    }
    return true;
}

// An informational head is never the answer, and the answer after it cannot
// be had from the network stack (ApplicationNetwork::endedAtInterimHead): the
// request fails as a broken answer does, and the connection that holds the
// rest goes with its stack (RequestStacks).
bool NorvikRequestSender::refusedInterimHead()
{
    if (!ApplicationNetwork::endedAtInterimHead(*m_reply))
        return false;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    dropReply();
    didFail(QStringLiteral("The answer ended at an informational head (%1).").arg(status));
    return true;
}

// A redirect is followed or refused by the app's one rule (NetworkRedirect),
// here for a sender that stays on its host; a POST is repeated with its body
// where the redirect asks for that. The redirect's connection goes at once,
// however much of its body is still to come.
bool NorvikRequestSender::followRedirect(QNetworkReply& reply)
{
    const auto hosts = m_staysOnHost ? NetworkRedirect::Hosts::Same : NetworkRedirect::Hosts::Any;
    const NetworkRedirect redirect = NetworkRedirect::of(reply, m_redirects, hosts);
    switch (redirect.verdict()) {
    case NetworkRedirect::Verdict::NotARedirect:
        return false;
    case NetworkRedirect::Verdict::Refuse:
        dropReply();
        didFail(redirect.refusal());
        return true;
    case NetworkRedirect::Verdict::Follow:
        break;
    }
    ++m_redirects;
    const bool repeatsThePost = redirect.repeatsTheRequest() && reply.operation() == QNetworkAccessManager::PostOperation;
    dropReply();
    const QString next = redirect.target().toString(QUrl::FullyEncoded);
    if (repeatsThePost)
        performPOSTRequest(next, m_sendData);
    else
        performGETRequest(next, QString());
    return true;
}

void NorvikRequestSender::didFail(const QString& reason)
{
    // Whoever opened them, a silent request included: the boxes close, so
    // that no box is left waiting for an answer that will not come; but not
    // while another request the user waits on still runs.
    releaseBoxes();
    m_webData.clear();
    // The user who waits hears of it; the network stack's own words (English) are for the log.
    if (saysWhenUnreachable() && m_receiver) {
        qInfo("NorvikRequestSender: the request failed: %s", qPrintable(reason));
        ZeltoUtils::showAlert(NorvikWebRequestManager::kAlertTitle, kUnreachableMessage,
            NorvikWebRequestManager::kBackButton);
    }
    emit failed(reason);
    end();
}

// The cancel button of the boxes: the request ends here, its answer is never read.
void NorvikRequestSender::alertViewClickedButtonAtIndex(AlertView*, int buttonIndex)
{
    if (buttonIndex != 0 || m_ended || !userWaits())
        return;
    dropReply();
    releaseBoxes();
    end();
    emit cancelled();
}

void NorvikRequestSender::deliverAnswer()
{
    // The answer leaves the sender: a receiver that keeps it holds the only
    // copy once this call is over, and can change it without copying it. The
    // room it did not fill goes back first.
    m_webData.squeeze();
    const QByteArray bytes = std::exchange(m_webData, QByteArray());
    if (m_encodeString) {
        QString text;
        try {
            text = readConnectionStream(bytes);
        } catch (const DataScanException&) {
            didFail(QStringLiteral("The scrambled answer ends before its count is used up."));
            return;
        }
        deliverText(text);
        return;
    }
    if (m_getAsNsData) {
        if (m_dataReceiver)
            m_dataReceiver->gotResponseAsNSData(bytes);
        return;
    }
    deliverText(decodeUtf8(bytes));
}

void NorvikRequestSender::deliverText(const QString& text)
{
    if (!m_receiver)
        return;
    if (m_receiverKind == ReceiverKind::WebServiceClient) {
        m_receiver->gotResponse(text.isNull() ? QStringLiteral("null") : text);
        return;
    }
    m_receiver->gotResponse(text);
}

// The request is over: the receiver is let go (after its answer), and the
// sender goes once control is back in the loop.
void NorvikRequestSender::end()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_started)
        --s_underway;
    dropReply();
    if (m_waitedOn)
        releaseBoxes();
    if (m_receiver) {
        m_receiver->m_requestsInFlight.removeAll(this);
        m_receiver = nullptr;
        m_dataReceiver = nullptr;
    }
    m_managerHold.reset();
    deleteLater();
}

// The connection goes without another word to this sender; a request
// still in line never goes out.
void NorvikRequestSender::dropReply()
{
    m_turn.leave();
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

void NorvikRequestSender::forgetReceiver(NorvikRequestReceiver* receiver)
{
    if (m_receiver != receiver)
        return;
    m_receiver = nullptr;
    m_dataReceiver = nullptr;
    m_receiverGone = true;
    m_turn.forNobody();
}

bool NorvikRequestSender::nobodyWaits() const
{
    return m_forEndedService || m_receiverGone;
}

void NorvikRequestSender::leaveEndedService(NorvikRequestReceiver* receiver)
{
    if (m_receiver != receiver)
        return;
    forgetReceiver(receiver);
    m_forEndedService = true;
    if (m_waitedOn)
        releaseBoxes();
}

// The text requests' part of the app's network stacks: requests one after
// another to a server share its connection, and at most six at once to a
// host are in flight, each on a connection of its own (RequestStacks).
RequestStacks& NorvikRequestSender::network()
{
    static RequestStacks stacks;
    return stacks;
}
