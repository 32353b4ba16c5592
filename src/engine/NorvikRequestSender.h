#pragma once
// The one HTTP client of the engine and the portal shell. One sender carries
// one request: it is built with the URL, the request data, a send mode and
// exactly one receiver, configured, started once, and it hands the answer to
// that receiver. It decides which HTTP request a send mode and its data
// become, how the answer is collected and decoded (UTF-8 text, a scrambled
// length-prefixed text, raw bytes, or an image), and it drives the wait or
// progress box while the request runs.
//
// Every request that shows the boxes (all but the silent ones) is a request
// the user waits on: it closes its boxes as soon as its answer arrives,
// whatever the answer and whichever page shows next, unless another request
// the user waits on still runs: the boxes stand for all of them
// (ZeltoUtils::waitOn), and their cancel button ends every one; an answer
// that comes afterwards is dropped. A failed connection of the engine's web
// commands and the portal's web-service client tells the user that the
// server could not be reached; the catalogue's receivers say it themselves.
// A silent request that fails closes the boxes on the same terms.
//
// A text request is asynchronous: start() returns at once and the answer
// arrives later from the main loop, never inside start(). An image request
// is fetched synchronously inside start(), with a time-out, on a private
// network stack in a helper thread while the main thread waits: nothing else
// of the service (timers, other requests, input) runs before the answer.
//
// Only http and https URLs are sent, certificate and host checks stay on, and
// an authentication challenge is answered without a credential. Every final
// HTTP status is an answer: its body goes to the receiver. An informational
// head (1xx) is none, and the answer that follows it is out of the network
// stack's reach (ApplicationNetwork::endedAtInterimHead): the request fails
// as a failed connection does (an image request: no image), and the
// connection goes with its stack, never asked again. A request has its
// connection to itself while it is in flight, so no request is ever handed
// another's answer; at most six that somebody waits for are in flight to a
// host, the rest waiting their turn in the app. One that has waited there its
// own time-out while the host sent nothing on the requests ahead of it fails
// as a time-out does, told as a failed connection is. One that carries a body (a POST, a SOAP call) is
// sent once: a connection that closes before its answer fails it as a
// failed connection, never sending it again, so it never goes on a
// connection that stood idle long enough for the server to be closing it
// (RequestStacks). A redirect with a
// place to go is decided at its head by the app's one rule
// (NetworkRedirect), an image request's too: followed (never from https
// down to http, and never to another host when the sender is told to stay
// on its host), its connection ends there, its body unread, however long;
// refused, it fails the request as a failed connection does. A redirect
// status without a place to go is answered by its own body. A sender
// deletes itself once its request has ended; a sender that is never
// started belongs to its creator.
//
// A request made for a service whose objects are released is never sent:
// start() ends it quietly, with no box, no answer and no word. One on its way
// when its service's pages leave (or its objects go) goes on, but for nobody:
// it leaves the boxes at once, and its answer or failure is dropped. Such a
// request, and one whose receiver went, holds no place that the requests
// made after it wait for (RequestStacks); one still in its host's line then
// goes out all the same, in its turn, as it was asked before the end. What the
// service asks for after that, its objects still there, is sent as ever.
//
// An answer is whole only when its body came whole as sent: every byte of
// its length, or its closing chunk. Every request asks for the answer
// uncompressed (PlainAnswerNetwork), so the network stack can tell; one that
// comes compressed all the same is decoded, and a coded stream that does not
// end with the body fails the request as a cut does (an image request: no
// image).
//
// An answer is gathered whole in memory, so its size is bounded: one that
// announces, brings or decodes to more than the limit fails the request as a
// failed connection does (an image request: no image). It is read through a
// bounded buffer as it comes (ApplicationNetwork::boundReadBuffer), decoded
// as it comes, and held once: the answer so far is all the app keeps of it,
// in room taken for all of it at once, so that it is never copied as it grows.

#include "engine/RequestStacks.h"
#include "platform/AlertViewDelegate.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class ContentDecoder;
class NorvikRequestReceiver;
class NorvikRequestDataReceiver;
class NorvikWebRequestManager;
class QNetworkReply;

class NorvikRequestSender : public QObject, public AlertViewDelegate {
    Q_OBJECT
public:
    static constexpr int POST = 0;
    static constexpr int GET = 1;
    static constexpr int WEBSERVICE = 2;

    // A POST waits this long for its answer before it fails.
    static constexpr int kPostTimeoutMs = 6000 * 1000;
    static inline const QString kUnreachableMessage =
        QStringLiteral("ارتباط با سرور برقرار نشد. لطفا بعدا دوباره تلاش نمایید.");
    // The alert of an address that no request can be made of.
    static inline const QString kNoConnectionTitle = QStringLiteral("خطا");
    static inline const QString kNoConnectionMessage = QStringLiteral("نشانی درخواست معتبر نیست؛ ارتباط برقرار نشد.");
    static inline const QString kNoConnectionButton = QStringLiteral("تایید");

    // The portal's web-service client: it gets every answer as text, and the
    // text "null" for an answer that is not UTF-8.
    static NorvikRequestSender* init(const QString& url, const QString& param, NorvikRequestReceiver* rec,
        int sendMode, const QString& soapAction, bool responseIsImage);
    // The engine's web commands. The sender keeps the manager alive until the
    // request has ended.
    static NorvikRequestSender* initNorvikWebRequestManager(const QString& url, const QString& param,
        std::shared_ptr<NorvikWebRequestManager> manager, int sendMode, const QString& soapAction,
        bool responseIsImage);
    static NorvikRequestSender* initNewServices(const QString& url, const QString& param,
        NorvikRequestReceiver* newServices, int sendMode, const QString& soapAction, bool responseIsImage);
    // The catalogue client's lists, asked for with a GET: the answer is
    // handed over as bytes (gotResponseAsNSData), never made into text.
    static NorvikRequestSender* initCatalogueList(const QString& url, NorvikRequestDataReceiver* newServices);
    static NorvikRequestSender* initServiveUpdater(const QString& url, const QString& param,
        NorvikRequestDataReceiver* serviceUpdater, int sendMode, const QString& soapAction, bool responseIsImage);

    ~NorvikRequestSender() override;

    // Settings a caller may change before start().
    bool showWaiting() const { return m_showWaiting; }
    void setShowWaiting(bool on) { m_showWaiting = on; }
    bool encodeString() const { return m_encodeString; }
    void setEncodeString(bool on) { m_encodeString = on; }
    bool getAsNsData() const { return m_getAsNsData; }
    void setGetAsNsData(bool on) { m_getAsNsData = on; }
    // A redirect to another host fails the request instead of being followed.
    bool staysOnHost() const { return m_staysOnHost; }
    void setStaysOnHost(bool on) { m_staysOnHost = on; }

    void start();
    void startEncodeString() {}

    // The boxes' cancel button (0) ends a request the user waits on; the
    // boxes pass it on to every such request.
    void alertViewClickedButtonAtIndex(AlertView* alert, int buttonIndex) override;

    int sendMode() const { return m_sendMode; }
    const QString& sendData() const { return m_sendData; }
    const QString& param() const { return m_param; }
    const QString& url() const { return m_url; }
    const QString& soapAction() const { return m_soapAction; }
    bool responseIsImage() const { return m_responseIsImage; }
    // The image of an image request; a null image when none could be read.
    const QImage& responseImage() const { return m_responseImage; }
    // The length the server announced; -1 while none was announced.
    qint64 dataSize() const { return m_dataSize; }
    // The HTTP status of the answer handed to the receiver (an error status
    // brings its body as the answer too); 0 before an answer.
    int answerStatus() const { return m_answerStatus; }

    // The text of a scrambled answer: an int32 count, then that many 16-bit
    // units stored alternately one above and one below their value. Raises
    // DataScanException when the bytes end before the count is used up.
    static QString readConnectionStream(const QByteArray& bytes);
    // "<url>?<data>", or "<url>&<data>" when the URL already has a query; the
    // URL alone for empty data.
    static QString joinQuery(const QString& url, const QString& data);

    // How long a GET and an image fetch may go without data before they fail
    // (the network stack's default; tests shorten it).
    static int defaultTimeoutMs();
    static void setDefaultTimeoutMs(int ms);
    static int imageFetchTimeoutMs();
    static void setImageFetchTimeoutMs(int ms);
    // The most bytes of one answer that are gathered.
    static constexpr qint64 kDefaultResponseSizeLimit = 32 * 1024 * 1024;
    static qint64 responseSizeLimit();
    static void setResponseSizeLimit(qint64 bytes);
    // The requests started and not yet ended, whoever waits for them: a
    // request of a service that has ended holds no box, so the boxes do not
    // tell when it is over.
    static int underway();

signals:
    // The request ended without an answer for the receiver: the connection
    // failed, or a scrambled answer was cut short. The receiver is not told.
    // The wait and progress boxes close first, a silent sender's too, unless
    // another request the user waits on still runs.
    // (A URL of which no request can be made shows the connection alert
    // inside start() instead.)
    void failed(const QString& reason);
    // The boxes' cancel button ended the request: the receiver is not told,
    // and the sender goes once control is back in the loop.
    void cancelled();

private:
    friend class NorvikRequestReceiver;
    enum class ReceiverKind { WebServiceClient, WebRequestManager, NewServices, ServiceUpdater };

    NorvikRequestSender(const QString& url, const QString& param, int sendMode, const QString& soapAction,
        bool responseIsImage, ReceiverKind kind, NorvikRequestReceiver* receiver);

    void restSendData() { m_sendData = m_param; }
    void run();
    void getImageFromUrl(const QString& url, const QString& data);
    void performPOSTRequest(const QString& url, const QString& data);
    void performGETRequest(const QString& url, const QString& data);
    void startConnection(QNetworkReply& reply);
    void showConnectionAlert();
    // Every request with the boxes shown.
    bool userWaits() const;
    // The engine's web commands and the portal's web-service client, with the boxes shown.
    bool saysWhenUnreachable() const;
    void releaseBoxes();
    void dropReply();

    // The connection callbacks.
    void didReceiveResponse();
    void didReceiveData();
    void didFinish();
    // Whether the reply ended at a 1xx head; if so the request has failed.
    bool refusedInterimHead();
    bool followRedirect(QNetworkReply& reply);
    // Reads and decodes what has come of the body; false once the request
    // has failed past the limit.
    bool tookWhatCame();
    // Whether the answer's body decoded whole; if not, the request fails.
    bool decodedWhole();
    void didFail(const QString& reason);
    // Whether `more` bytes would take the answer past the limit; if so the
    // connection is dropped and the request fails.
    bool failsPastTheLimit(qint64 more);

    void reportProgress();
    void deliverAnswer();
    void deliverText(const QString& text);
    void end();
    void forgetReceiver(NorvikRequestReceiver* receiver);
    // Its service has ended or its receiver has gone: the request goes on,
    // but its place in the host's line is among those nobody waits for.
    bool nobodyWaits() const;
    // The service the receiver works for has ended: the answer is for
    // nobody, and the boxes no longer stand for it.
    void leaveEndedService(NorvikRequestReceiver* receiver);

    static RequestStacks& network();

    int m_sendMode = POST;
    QString m_sendData;
    QString m_param;
    QString m_url;
    QImage m_responseImage;
    QString m_soapAction;
    bool m_responseIsImage = false;
    bool m_encodeString = false;
    bool m_getAsNsData = false;
    bool m_staysOnHost = false;
    qint64 m_dataSize = -1;
    int m_answerStatus = 0;
    // The answer's body decoded so far, and the bytes of it received as sent.
    QByteArray m_webData;
    qint64 m_receivedBytes = 0;
    std::unique_ptr<ContentDecoder> m_decoder;
    ReceiverKind m_receiverKind = ReceiverKind::WebServiceClient;
    NorvikRequestReceiver* m_receiver = nullptr;
    NorvikRequestDataReceiver* m_dataReceiver = nullptr;
    std::shared_ptr<NorvikWebRequestManager> m_managerHold;
    bool m_showWaiting = true;
    // On the boxes' list of requests the user waits on.
    bool m_waitedOn = false;
    bool m_started = false;
    bool m_ended = false;
    // Made, or still on its way, for a service that has ended.
    bool m_forEndedService = false;
    // Its receiver went while it was on its way.
    bool m_receiverGone = false;
    int m_redirects = 0;
    // The request in line for its host, until it goes out as m_reply.
    RequestStacks::Turn m_turn;
    QNetworkReply* m_reply = nullptr;
};
