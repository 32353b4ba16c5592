#include "portal/DownloadManager.h"

#include "engine/ApplicationNetwork.h"
#include "engine/ContentDecoder.h"
#include "engine/NetworkRedirect.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikRequestSender.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/RequestStacks.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "platform/DeviceInfo.h"

#include <QHash>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

// Downloads are numbered in the order they are asked for.
quint64 s_lastAsked = 0;

// By final path, the number of the latest download that landed its file
// there: an older one that comes after it never replaces that file.
QHash<QString, quint64>& landedAt()
{
    static QHash<QString, quint64> landed;
    return landed;
}

} // namespace

DownloadManager::DownloadManager(std::shared_ptr<NorvikCommandRunner> runner)
    : m_commandRunner(std::move(runner))
{
}

DownloadManager::~DownloadManager()
{
    dropConnection();
    // A download that goes before it has ended leaves the list of the boxes.
    leaveBoxes();
}

// The downloads' part of the app's network stacks: downloads one after
// another from a server share its connection, and at most six at once to a
// host are in flight, each on a connection of its own (RequestStacks).
RequestStacks& DownloadManager::network()
{
    static RequestStacks stacks;
    return stacks;
}

QString DownloadManager::targetPath() const
{
    if (!ZeltoUtils::isSingleFileName(m_fileName))
        return QString();
    const QString folder = ZeltoUtils::getDataStorageDefaultPath(ZeltoUtils::getDowloadsPath());
    return folder.isNull() ? QString() : folder + m_fileName;
}

void DownloadManager::downloadWithNsurlconnection()
{
    // From the service's end on, nobody waits for the download; one asked
    // for by released objects is not made.
    m_service.watch(m_commandRunner->serviceRun(), [this] {
        leaveBoxes();
        m_turn.forNobody();
    });
    if (m_service.serviceEnded()) {
        end();
        return;
    }
    m_number = ++s_lastAsked;
    const QUrl url(m_URL, QUrl::TolerantMode);
    // What cannot be sent fails the way a failed connection does: later, from the loop.
    QString refusal;
    if (!ApplicationNetwork::isWebAddress(url))
        refusal = kNotWebAddressMessage.arg(m_URL);
    else if (targetPath().isNull())
        refusal = kNotPlainNameMessage.arg(m_fileName);
    if (!refusal.isNull()) {
        QTimer::singleShot(0, this, [this, refusal] { didFail(refusal); });
        return;
    }
    // The box is up while the server is silent too, so the user can leave a server that hangs.
    DeviceInfo::instance().setNetworkActivityIndicatorVisible(true);
    ZeltoUtils::waitOn(this);
    m_receivedBytes = 0;
    connectTo(url);
}

// The request for the file, or for the place a redirect names.
void DownloadManager::connectTo(const QUrl& url)
{
    QNetworkRequest request = NetworkRedirect::requestTo(url, NorvikRequestSender::defaultTimeoutMs());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_turn = network().get(request, [this](QNetworkReply& reply) {
        m_connection = &reply;
        // However much faster the server sends than the file is decoded and
        // written, it is held back by TCP rather than by the app's memory.
        ApplicationNetwork::boundReadBuffer(reply);
        connect(&reply, &QNetworkReply::metaDataChanged, this, &DownloadManager::didReceiveResponse);
        connect(&reply, &QNetworkReply::readyRead, this, &DownloadManager::didReceiveData);
        connect(&reply, &QNetworkReply::finished, this, &DownloadManager::didFinishLoading);
    }, [this] { didFail(kTimedOutMessage); });
    if (m_service.serviceEnded())
        m_turn.forNobody();
}

// The status decides at the head: a redirect is followed there, and any
// other answer but a 2xx fails the download there, so that no body but the
// file's is ever read.
void DownloadManager::didReceiveResponse()
{
    const QVariant status = m_connection->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    // An informational head is no answer, and the network stack keeps the
    // file that follows it out of reach: the server sent a file that cannot
    // be read, however often it is asked, and the connection that holds the
    // rest of it goes with its stack (RequestStacks).
    if (ApplicationNetwork::endedAtInterimHead(*m_connection)) {
        qInfo("DownloadManager: the answer ended at an informational head (%d)", status.toInt());
        didFail(kUnreadableMessage);
        return;
    }
    if (followedRedirect())
        return;
    if (!isSuccess(status.toInt())) {
        didFail(failureOf(*m_connection));
        return;
    }
    // Each answer starts the file anew: the bytes of an earlier answer to the
    // same request (one the network stack sent again) go with their
    // uncommitted temporary file.
    m_decoder = std::make_unique<ContentDecoder>(m_connection->rawHeader("Content-Encoding"));
    m_file = std::make_unique<QSaveFile>(targetPath());
    if (!m_file->open(QIODevice::WriteOnly)) {
        didFail(kNotWrittenMessage.arg(targetPath()));
        return;
    }
    m_receivedBytes = 0;
    const QVariant length = m_connection->header(QNetworkRequest::ContentLengthHeader);
    m_expectedBytes = length.isValid() ? length.toLongLong() : -1;
}

void DownloadManager::didReceiveData()
{
    if (!m_connection || !m_file)
        return;
    const QByteArray bytes = m_connection->readAll();
    // The length and the progress count the body as sent; the file gets it
    // decoded, each piece written as it comes out of the decoder, so that a
    // small body that inflates far is never held whole.
    m_receivedBytes += bytes.size();
    bool written = true;
    m_decoder->decode(bytes, [this, &written](QByteArrayView piece) {
        written = m_file->write(piece.data(), piece.size()) == piece.size();
        return written;
    });
    if (!written) {
        didFail(kNotWrittenMessage.arg(targetPath()));
        return;
    }
    if (m_decoder->hasFailed()) {
        qInfo("DownloadManager: the answer could not be read: %s", qPrintable(m_decoder->errorString()));
        didFail(kUnreadableMessage);
        return;
    }
    // No length, or a length of 0, leaves the bar where it is; a download
    // nobody waits for any more leaves it to the work it stands for.
    if (m_expectedBytes > 0 && ZeltoUtils::isWaitingOn(this))
        ZeltoUtils::setProgressBar(int(std::min<qint64>(m_receivedBytes * 100 / m_expectedBytes, 100)));
}

void DownloadManager::didFinishLoading()
{
    if (!m_connection || m_ended)
        return;
    if (m_connection->error() != QNetworkReply::NoError) {
        didFail(failureOf(*m_connection));
        return;
    }
    // An answer whose head never came through (an empty body) still makes
    // the file, or goes on to the place its redirect names.
    const QNetworkReply* finished = m_connection;
    if (!m_file)
        didReceiveResponse();
    if (m_ended || m_connection != finished)
        return;
    // A final answer outside 2xx that was not followed (300, 304, 306, ...) brings no file.
    if (!m_file) {
        didFail(failureOf(*m_connection));
        return;
    }
    didReceiveData();
    if (m_ended)
        return;
    if (!cameWhole()) {
        qInfo("DownloadManager: the answer ended after %lld of its %lld bytes", m_receivedBytes, m_expectedBytes);
        didFail(NorvikRequestSender::kUnreachableMessage);
        return;
    }
    // A coded stream that does not end with a body framed whole is the
    // server's file as it is, not a cut: asked again, it comes the same.
    // Where nothing framed the body, its stream is all that can tell a cut.
    if (!m_decoder->finish()) {
        qInfo("DownloadManager: the answer could not be read: %s", qPrintable(m_decoder->errorString()));
        didFail(framedWhole() ? kUnreadableMessage : NorvikRequestSender::kUnreachableMessage);
        return;
    }
    const QString path = targetPath();
    // Where a download of the same file asked for later has landed it
    // already, whichever service asked for it, this copy goes uncommitted,
    // the file stays as that one left it, and this download failed.
    if (landedAt().value(path) >= m_number) {
        qInfo("DownloadManager: a later download of %s landed first; this copy is dropped", qPrintable(path));
        didFail(kSupersededMessage);
        return;
    }
    if (!m_file->commit()) {
        didFail(kNotWrittenMessage.arg(path));
        return;
    }
    landedAt().insert(path, m_number);
    DeviceInfo::instance().setNetworkActivityIndicatorVisible(false);
    m_file.reset();
    leaveBoxes();
    tellService(path, m_callDownloadedSignal);
    end();
}

// A redirect that is followed ends its connection at once and asks the new
// place; one that is refused is a final answer outside 2xx, told by its status.
bool DownloadManager::followedRedirect()
{
    const NetworkRedirect redirect = NetworkRedirect::of(*m_connection, m_redirects, NetworkRedirect::Hosts::Any);
    if (redirect.verdict() != NetworkRedirect::Verdict::Follow) {
        if (redirect.verdict() == NetworkRedirect::Verdict::Refuse)
            qInfo("DownloadManager: %s", qPrintable(redirect.refusal()));
        return false;
    }
    ++m_redirects;
    dropConnection();
    connectTo(redirect.target());
    return true;
}

// A body framed by its length is whole at that length and no other. A
// chunked body (where a length, if sent too, does not count) is whole with its
// closing chunk, which the network stack checks; a body with neither ends
// with the connection.
bool DownloadManager::cameWhole() const
{
    return m_expectedBytes < 0 || isChunked() || m_receivedBytes == m_expectedBytes;
}

bool DownloadManager::framedWhole() const
{
    return isChunked() || (m_expectedBytes >= 0 && m_receivedBytes == m_expectedBytes);
}

bool DownloadManager::isChunked() const
{
    return m_connection->rawHeader("Transfer-Encoding").toLower().contains("chunked");
}

// The reason in the user's words: the server's final status when it was not
// a success, else what became of the connection. The network stack's own
// (English) description goes only to the log.
QString DownloadManager::failureOf(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !isSuccess(status.toInt()))
        return kNoFileMessage.arg(StringUtils::westernToPersianNumbers(QString::number(status.toInt())));
    qInfo("DownloadManager: the download failed: %s", qPrintable(reply.errorString()));
    // A time-out aborts the reply; this manager's own aborts are never reported.
    const bool timedOut = reply.error() == QNetworkReply::OperationCanceledError
        || reply.error() == QNetworkReply::TimeoutError;
    return timedOut ? kTimedOutMessage : NorvikRequestSender::kUnreachableMessage;
}

void DownloadManager::didFail(const QString& description)
{
    if (m_ended)
        return;
    dropConnection();
    m_file.reset();  // uncommitted: the temporary file goes, the final name is untouched
    DeviceInfo::instance().setNetworkActivityIndicatorVisible(false);
    leaveBoxes();
    tellService(description, m_callNoDownloadedSignal);
    end();
}

void DownloadManager::alertViewClickedButtonAtIndex(AlertView*, int buttonIndex)
{
    if (buttonIndex != 0 || m_ended)
        return;
    dropConnection();
    m_file.reset();
    DeviceInfo::instance().setNetworkActivityIndicatorVisible(false);
    leaveBoxes();
    end();
}

void DownloadManager::tellService(const QString& result, const QString& signalName) const
{
    // A service that has ended since the download began is told nothing: its
    // commands do not run for a download that outlived it (even where the
    // service has shown a page again since), and its record may be gone.
    if (m_service.serviceEnded())
        return;
    setResult(result);
    raise(signalName);
}

// Nobody waits for the download any more: the boxes close unless they stand
// for other work. One that has left them already (its service ended) closes
// nothing.
void DownloadManager::leaveBoxes()
{
    if (ZeltoUtils::isWaitingOn(this))
        ZeltoUtils::stopWaitingOn(this);
}

void DownloadManager::setResult(const QString& text) const
{
    if (!m_resultPath.startsWith(QLatin1Char('$')))
        return;
    if (const auto target = m_commandRunner->getParamValue(m_resultPath))
        target->setStringValue(text);
}

void DownloadManager::raise(const QString& signalName) const
{
    const auto& action = m_commandRunner->getAction();
    if (action && !signalName.isNull())
        action->doSignal(signalName);
}

void DownloadManager::dropConnection()
{
    m_turn.leave();
    if (!m_connection)
        return;
    QNetworkReply* reply = m_connection;
    m_connection = nullptr;
    reply->disconnect(this);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

void DownloadManager::end()
{
    m_ended = true;
    dropConnection();
    deleteLater();
}
