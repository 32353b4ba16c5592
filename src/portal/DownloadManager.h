// The download command ("downloadWebAddress"): one file fetched over HTTP or
// HTTPS into the Documents folder's "Downloads/", under the name the service
// gives, while the progress box shows how far it has come. When the file is
// there its path goes into the service's result variable and the success
// signal is raised; when the download fails the variable gets the reason and
// the failure signal is raised. The progress box's cancel button stops the
// download: no variable, no signal.
//
// The bytes go to a temporary file beside the final one, which takes the
// final name only once every byte is written, so a failed, refused or
// cancelled download never leaves a partial file under that name. A body
// that the server compressed though asked not to is decoded on its way
// there (ContentDecoder), each decoded piece written as it comes out, so a
// small body that inflates far is never held in memory; the body is read
// through a bounded buffer, so a server faster than that work is held back
// rather than queued in memory. The status decides at the answer's head,
// so no body but the file's is ever read: a redirect with a place to go is
// followed there by the app's one rule (NetworkRedirect), and any other
// answer that is not 2xx fails the download there. A final answer that
// is not 2xx (an error status, a 3xx that names no place to go, or a
// redirect the rule refuses), a failed connection, an answer cut short on
// the wire (a body short of its length, a chunked body without its closing
// chunk), an answer the app cannot read, a time-out, a failed write, an
// address that is not http or https, and a name that is not one plain file
// name are failures; the reason is in Persian, for the service to show.
// What the transfer brought decides between a cut and an answer the app
// cannot read: a body that came whole (its length met, or its chunks ended)
// and does not decode (a coded stream that stops short or is corrupt, a
// compression the app does not decode, one that inflates as a decompression
// bomb does) is told as a file the server sent that could not be read, since
// asking again brings the same; so is an answer whose head is informational
// (1xx), whose file the network stack keeps out of reach
// (ApplicationNetwork::endedAtInterimHead). A cut is told as a connection to
// try again; where nothing framed the body (it ends with its connection), a
// coded stream that stops short is the one sign of a cut. The
// progress box is up from the start, so a server that never answers can be
// left with its cancel button; a server silent for the network time-out fails
// the download. The download is one of the requests the user waits on
// (ZeltoUtils::waitOn): when it ends the box closes only if no other such
// request still runs, and the box's cancel button ends it with the others.
//
// Each command makes its own manager; it lives until its download has
// finished, failed or been cancelled, and holds the command's runner so the
// state that started it can still take the signal. A download that outlives
// its service (the service went back to the portal, or was let go) goes on
// to its end, but tells the service nothing, and from the service's end on
// nobody waits for it: it leaves the boxes and drives no progress bar, so the
// boxes stand for the work of the services still running, and it holds no
// place that later requests to its host wait for (RequestStacks). A download
// that waits in its host's line for the network time-out, the host sending
// nothing on the requests ahead of it, fails as a time-out does. A download asked
// for by a service whose objects are released is not made at all.
//
// Of two downloads of one file, the one asked for later decides it,
// whichever services asked for them: an older download that ends after the
// later one has landed the file (one left behind by a service the resident
// has since opened again, or another service's) drops its copy, leaves the
// newer file as it is, and fails, its reason saying so. One that ends after
// a later download failed or was cancelled lands the file, as no later one
// did.
#pragma once

#include "engine/NorvikServiceRun.h"
#include "engine/RequestStacks.h"
#include "platform/AlertViewDelegate.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class ContentDecoder;
class NorvikCommandRunner;
class QNetworkReply;
class QSaveFile;
class QUrl;

class DownloadManager : public QObject, public AlertViewDelegate {
    Q_OBJECT
public:
    static inline const QString kNotWebAddressMessage = QStringLiteral("تنها نشانی‌های http و https دریافت می‌شوند: %1");
    static inline const QString kNotPlainNameMessage = QStringLiteral("نام پرونده یک نام ساده در پوشه دریافت‌ها نیست: %1");
    static inline const QString kNotWrittenMessage = QStringLiteral("پرونده نوشته نشد: %1");
    static inline const QString kNoFileMessage = QStringLiteral("سرور پرونده را نفرستاد (پاسخ %1).");
    static inline const QString kUnreadableMessage = QStringLiteral("پرونده‌ای که سرور فرستاد خوانده نشد.");
    static inline const QString kTimedOutMessage = QStringLiteral("سرور در زمان مقرر پاسخ نداد. لطفا بعدا دوباره تلاش نمایید.");
    // A later download of the same file landed it before this one ended.
    static inline const QString kSupersededMessage =
        QStringLiteral("دریافت تازه‌تری این پرونده را پیش‌تر نوشته است؛ این دریافت نگه داشته نشد.");

    explicit DownloadManager(std::shared_ptr<NorvikCommandRunner> runner);
    ~DownloadManager() override;

    void setURL(const QString& url) { m_URL = url; }
    void setFileName(const QString& name) { m_fileName = name; }
    void setCallDownloadedSignal(const QString& name) { m_callDownloadedSignal = name; }
    void setCallNoDownloadedSignal(const QString& name) { m_callNoDownloadedSignal = name; }
    // The reference text ("$" and a name) of the variable that gets the result.
    void setResultPath(const QString& reference) { m_resultPath = reference; }

    // Starts the download; the result arrives from the main loop.
    void downloadWithNsurlconnection();

    // The progress box's cancel button (0) stops the download; the box
    // passes it on to every request the user waits on.
    void alertViewClickedButtonAtIndex(AlertView* alert, int buttonIndex) override;

    const QString& URL() const { return m_URL; }
    qint64 expectedBytes() const { return m_expectedBytes; }

private:
    void connectTo(const QUrl& url);
    void didReceiveResponse();
    // Whether the answer's head is a redirect that the download follows.
    bool followedRedirect();
    void didReceiveData();
    void didFinishLoading();
    void didFail(const QString& description);
    // Whether every byte of the answer's body came, as far as its framing tells.
    bool cameWhole() const;
    // Whether the body came whole by its framing: its length met, or its
    // closing chunk read; not a body that ended with its connection.
    bool framedWhole() const;
    bool isChunked() const;
    static QString failureOf(const QNetworkReply& reply);
    // The final path in the Downloads folder; null for a name that is not a plain file name.
    QString targetPath() const;
    // The result and the signal go to the service, unless it has ended.
    void tellService(const QString& result, const QString& signalName) const;
    void leaveBoxes();
    void setResult(const QString& text) const;
    void raise(const QString& signalName) const;
    void dropConnection();
    void end();

    static RequestStacks& network();

    // The request in line for its host, until it goes out as m_connection.
    RequestStacks::Turn m_turn;
    QPointer<QNetworkReply> m_connection;
    std::unique_ptr<QSaveFile> m_file;
    // Undoes a coding the server applied though asked for the plain body.
    std::unique_ptr<ContentDecoder> m_decoder;
    qint64 m_receivedBytes = 0;
    qint64 m_expectedBytes = -1;
    int m_redirects = 0;
    std::shared_ptr<NorvikCommandRunner> m_commandRunner;
    NorvikServiceWatch m_service;
    QString m_URL;
    QString m_fileName;
    QString m_callDownloadedSignal;
    QString m_callNoDownloadedSignal;
    QString m_resultPath;
    // Its place in the order downloads were asked for.
    quint64 m_number = 0;
    bool m_ended = false;
};
