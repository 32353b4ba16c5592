#include "engine/RequestStacks.h"

#include "engine/ApplicationNetwork.h"
#include "engine/OnceSentBody.h"
#include "platform/KernelThreads.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Whose places a request is in line for, or holds in flight.
enum Places { Awaited = 0, Unawaited = 1 };

// The name the kernel lists a stack's thread by: Qt names it "QNetworkAccessManager
// thread", of which the kernel keeps fifteen bytes. (Were Qt to name it
// otherwise, a stack's place would be given back as the stack goes, as the
// thread's end could not be told.)
constexpr QByteArrayView kStackThreadName = "QNetworkAccessM";

// How soon the threads of the stacks that have gone are looked at again
// while they have not ended, and how seldom at the most: a thread ends
// within a moment of its stack, unless the machine is very busy.
constexpr std::chrono::milliseconds kEndingLookedAtFirst { 2 };
constexpr std::chrono::milliseconds kEndingLookedAtLast { 100 };

} // namespace

struct RequestStacks::Asked {
    enum class Stage { InLine, InFlight, Over };

    QString host;
    QNetworkRequest request;
    std::optional<QByteArray> body;
    QPointer<QNetworkCookieJar> cookies;
    Sent sent;
    TimedOut timedOut;
    // The order asked, across the app.
    quint64 number = 0;
    Clock::time_point askedAt;
    Stage stage = Stage::InLine;
    bool somebodyWaits = true;
    Places places = Awaited;
};

namespace {

using Asked = RequestStacks::Asked;

struct IdleStack {
    QPointer<QNetworkAccessManager> stack;
    Clock::time_point since;
};

struct Pool {
    // Stacks carrying one of its requests.
    int lent = 0;
    // Stacks retired from its places that have not yet gone with their threads.
    int retiring = 0;
    // In the order asked.
    std::deque<std::shared_ptr<Asked>> line;
    // When a request of it in flight last brought or took any bytes.
    Clock::time_point heard;
};

struct Host {
    Pool pools[2];
    // Among the places of the requests somebody waits for; most recently
    // used last: its connection is the likeliest to be open.
    QList<IdleStack> idle;
    std::vector<std::shared_ptr<Asked>> inFlight;

    int awaitedTaken() const { return pools[Awaited].lent + pools[Awaited].retiring + int(idle.size()); }
    int unawaitedTaken() const { return pools[Unawaited].lent + pools[Unawaited].retiring; }
    bool unused() const
    {
        return awaitedTaken() == 0 && unawaitedTaken() == 0 && inFlight.empty() && pools[Awaited].line.empty()
            && pools[Unawaited].line.empty();
    }
};

// Every host asked, by scheme, name and port.
QHash<QString, Host>& hosts()
{
    static QHash<QString, Host> all;
    return all;
}

// What is known of each stack made here, until it is gone.
struct StackRecord {
    QString host;
    // Whether its thread has been started (it is started by its first request).
    bool started = false;
    // The ids of the threads its first request started: its own, and any
    // thread of another part of the process that started in that moment,
    // which the name tells apart when it is asked after.
    QList<int> threads;
    // The places it holds while it goes, once retired.
    std::optional<Places> retiredFrom;
};

QHash<const QNetworkAccessManager*, StackRecord>& stackRecords()
{
    static QHash<const QNetworkAccessManager*, StackRecord> all;
    return all;
}

// A retired stack that has gone, its place held until its threads have ended.
struct Ending {
    QString host;
    Places places;
    QList<int> threads;
};

QList<Ending>& ending()
{
    static QList<Ending> all;
    return all;
}

QString hostOf(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == u"https" ? 443 : 80);
    return QStringLiteral("%1://%2:%3").arg(scheme, url.host().toLower()).arg(port);
}

// Whether the reply ended after a final head: the connection then holds
// nothing of another answer, whether the body came whole or the app cut it.
bool endedAfterFinalHead(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200;
}

void serve(const QString& hostName);
void lookAtEnding();

// The line moves on from the loop, never inside the end of another request:
// the app may be ending several at once (a cancel button), and the requests
// that waited with them must have left the line before anything is sent. The
// stacks that go with the application make no new ones: the loop has stopped.
void serveFromTheLoop(const QString& hostName)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [hostName] { serve(hostName); }, Qt::QueuedConnection);
}

// Looks at the threads of the stacks that have gone again, later and later
// while one goes on.
struct EndingClock {
    QPointer<QTimer> timer;
    std::chrono::milliseconds wait = kEndingLookedAtFirst;

    void lookAgain()
    {
        if (!timer && QCoreApplication::instance()) {
            timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, lookAtEnding);
        }
        if (!timer || timer->isActive())
            return;
        timer->start(wait);
        wait = std::min(2 * wait, kEndingLookedAtLast);
    }
};

EndingClock& endingClock()
{
    static EndingClock clock;
    return clock;
}

// A place held by a stack that has gone is given back once its threads
// have ended, with its connections.
void lookAtEnding()
{
    QSet<QString> freed;
    ending().removeIf([&freed](const Ending& gone) {
        const bool ended = std::all_of(gone.threads.cbegin(), gone.threads.cend(),
            [](int thread) { return KernelThreads::hasEnded(thread, kStackThreadName); });
        if (!ended)
            return false;
        if (const auto host = hosts().find(gone.host); host != hosts().end()) {
            --host->pools[gone.places].retiring;
            freed.insert(gone.host);
        }
        return true;
    });
    if (ending().isEmpty())
        endingClock().wait = kEndingLookedAtFirst;
    else
        endingClock().lookAgain();
    for (const QString& hostName : std::as_const(freed))
        serve(hostName);
}

void stackGone(const QNetworkAccessManager* stack)
{
    const StackRecord record = stackRecords().take(stack);
    const auto host = hosts().find(record.host);
    if (host == hosts().end())
        return;
    host->idle.removeIf([](const IdleStack& idle) { return idle.stack.isNull(); });
    if (!record.retiredFrom) {
        serveFromTheLoop(record.host);
        return;
    }
    // Looked at once the stack's destructor is over: it ends the thread as it goes.
    ending().append({ record.host, *record.retiredFrom, record.threads });
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, lookAtEnding, Qt::QueuedConnection);
}

QNetworkAccessManager& makeStack(const QString& hostName)
{
    QNetworkAccessManager* stack = ApplicationNetwork::create();
    StackRecord record;
    record.host = hostName;
    stackRecords().insert(stack, record);
    QObject::connect(stack, &QObject::destroyed, [stack] { stackGone(stack); });
    return *stack;
}

// The stack takes no new request and goes; it holds its place among
// `places` until it has gone with its thread.
void retire(Host& host, QNetworkAccessManager& stack, Places places)
{
    const auto record = stackRecords().find(&stack);
    if (record == stackRecords().end() || record->retiredFrom)
        return;
    record->retiredFrom = places;
    ++host.pools[places].retiring;
    ApplicationNetwork::retire(stack);
}

// Past the kept number, the stack idle longest of all hosts goes.
void keepFewIdle()
{
    qsizetype idle = 0;
    for (const Host& host : hosts())
        idle += host.idle.size();
    for (; idle > RequestStacks::kStacksKept; --idle) {
        Host* oldest = nullptr;
        for (Host& host : hosts()) {
            if (!host.idle.isEmpty() && (!oldest || host.idle.first().since < oldest->idle.first().since))
                oldest = &host;
        }
        if (QNetworkAccessManager* stack = oldest->idle.takeFirst().stack)
            retire(*oldest, *stack, Awaited);
    }
}

// Requests in flight that nobody waits for any more move to their own
// places while there is room there, giving theirs back to those somebody
// waits for.
void moveUnawaitedFlights(Host& host)
{
    for (const std::shared_ptr<Asked>& asked : host.inFlight) {
        if (asked->somebodyWaits || asked->places == Unawaited)
            continue;
        if (host.unawaitedTaken() >= RequestStacks::kStacksPerHost)
            break;
        --host.pools[Awaited].lent;
        ++host.pools[Unawaited].lent;
        asked->places = Unawaited;
    }
}

// Decided once, at the reply's end as the app sees it (before whoever made
// the request hears of it, so that a request made from that end never takes
// this stack unless it is free), or, for a reply deleted unfinished, as it
// goes.
void takeBack(const std::shared_ptr<Asked>& asked, QNetworkAccessManager* stack, bool reusable)
{
    asked->stage = Asked::Stage::Over;
    const auto host = hosts().find(asked->host);
    if (host == hosts().end())
        return;
    std::erase(host->inFlight, asked);
    --host->pools[asked->places].lent;
    if (stack) {
        if (reusable && (asked->places == Awaited || host->awaitedTaken() < RequestStacks::kStacksPerHost)) {
            host->idle.append({ stack, Clock::now() });
            keepFewIdle();
        } else {
            // It counts against its host until it has gone.
            retire(*host, *stack, asked->places);
        }
    }
    moveUnawaitedFlights(*host);
    serveFromTheLoop(asked->host);
}

void heardFrom(const Asked& asked)
{
    if (const auto host = hosts().find(asked.host); host != hosts().end())
        host->pools[asked.places].heard = Clock::now();
}

void lend(const std::shared_ptr<Asked>& asked, QNetworkAccessManager& stack, QNetworkReply& reply)
{
    hosts()[asked->host].inFlight.push_back(asked);
    auto decided = std::make_shared<bool>(false);
    QPointer<QNetworkAccessManager> lent(&stack);
    QObject::connect(&reply, &QNetworkReply::finished, &stack, [asked, lent, &reply, decided] {
        if (!std::exchange(*decided, true))
            takeBack(asked, lent, endedAfterFinalHead(reply));
    });
    QObject::connect(&reply, &QObject::destroyed, &stack, [asked, lent, decided] {
        if (!std::exchange(*decided, true))
            takeBack(asked, lent, false);
    });
    // The requests in line behind it wait on while it brings or takes bytes.
    const auto heard = [asked] { heardFrom(*asked); };
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &stack, heard);
    QObject::connect(&reply, &QNetworkReply::downloadProgress, &stack, heard);
    QObject::connect(&reply, &QNetworkReply::uploadProgress, &stack, heard);
}

// The threads started as a stack's first request is made are noted as its
// own. Qt starts the work of a GET, and with it the stack's thread, as the
// request is made; that of a request with a body it starts from the loop.
// It is started here instead (Qt starts it once: its turn from the loop
// then does nothing), so that the thread is known to be this stack's,
// whatever other stacks start before the loop runs. Nothing else of the
// reply's is run here: its answer comes from the loop as ever.
QNetworkReply* makeRequest(QNetworkAccessManager& stack, const Asked& asked)
{
    StackRecord& record = stackRecords()[&stack];
    QList<int> before;
    if (!record.started)
        before = KernelThreads::ids();
    QNetworkReply* reply = nullptr;
    if (asked.body) {
        auto* once = new OnceSentBody(*asked.body);
        reply = stack.post(asked.request, once);
        once->setParent(reply);
        if (!record.started)
            QMetaObject::invokeMethod(reply, "_q_startOperation", Qt::DirectConnection);
    } else {
        reply = stack.get(asked.request);
    }
    if (!record.started) {
        record.started = true;
        std::sort(before.begin(), before.end());
        for (const int thread : KernelThreads::ids()) {
            if (!std::binary_search(before.cbegin(), before.cend(), thread))
                record.threads.append(thread);
        }
    }
    return reply;
}

void send(QNetworkAccessManager& stack, const std::shared_ptr<Asked>& asked)
{
    if (asked->cookies) {
        stack.setCookieJar(asked->cookies);
        // The jar lives with the application, not with the stack it was lent to.
        asked->cookies->setParent(QCoreApplication::instance());
    }
    asked->stage = Asked::Stage::InFlight;
    QNetworkReply* reply = makeRequest(stack, *asked);
    lend(asked, stack, *reply);
    const RequestStacks::Sent sent = std::exchange(asked->sent, {});
    asked->timedOut = {};
    sent(*reply);
}

// An idle stack of the host for the request: the most recently used. A body
// never goes on one that has stood idle too long (see the header): that one
// is retired, and the request takes a new stack where there is room.
std::optional<IdleStack> takeIdle(Host& host, bool forBody)
{
    while (!host.idle.isEmpty()) {
        const IdleStack last = host.idle.takeLast();
        if (!last.stack)
            continue;
        if (forBody && Clock::now() - last.since > std::chrono::milliseconds(RequestStacks::kBodyReusesIdleMs)) {
            retire(host, *last.stack, Awaited);
            return std::nullopt;
        }
        return last;
    }
    return std::nullopt;
}

// Sends the request at the front of one of the host's lines, those somebody
// waits for first, when a place of its own is free; whether one went.
bool sendOne(const QString& hostName, Host& host)
{
    for (const Places places : { Awaited, Unawaited }) {
        Pool& pool = host.pools[places];
        if (pool.line.empty())
            continue;
        if (places == Unawaited && host.unawaitedTaken() >= RequestStacks::kStacksPerHost)
            continue;
        const std::shared_ptr<Asked> asked = pool.line.front();
        std::optional<IdleStack> idle = takeIdle(host, asked->body.has_value());
        if (!idle && places == Awaited && host.awaitedTaken() >= RequestStacks::kStacksPerHost)
            continue;
        pool.line.pop_front();
        ++pool.lent;
        send(idle ? *idle->stack : makeStack(hostName), asked);
        return true;
    }
    return false;
}

void serve(const QString& hostName)
{
    for (;;) {
        const auto host = hosts().find(hostName);
        if (host == hosts().end())
            return;
        if (!sendOne(hostName, *host)) {
            if (host->unused())
                hosts().erase(host);
            return;
        }
    }
}

// A request in line fails as a time-out once it has waited its own time-out
// while its host sent nothing on any request ahead of it.
std::optional<Clock::time_point> deadlineOf(const Asked& asked, const Pool& pool)
{
    const int timeoutMs = asked.request.transferTimeout();
    if (timeoutMs <= 0)
        return std::nullopt;
    return std::max(asked.askedAt, pool.heard) + std::chrono::milliseconds(timeoutMs);
}

void lineClockRang();

// One clock for every line, set for the first deadline.
struct LineClock {
    QPointer<QTimer> timer;
    Clock::time_point due;

    void ringBy(Clock::time_point deadline)
    {
        if (!timer) {
            if (!QCoreApplication::instance())
                return;
            timer = new QTimer(QCoreApplication::instance());
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer, &QTimer::timeout, lineClockRang);
        }
        if (timer->isActive() && due <= deadline)
            return;
        due = deadline;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        timer->start(std::max<qint64>(0, left.count()));
    }
};

LineClock& lineClock()
{
    static LineClock clock;
    return clock;
}

void setLineClock()
{
    std::optional<Clock::time_point> first;
    for (const Host& host : hosts()) {
        for (const Pool& pool : host.pools) {
            for (const std::shared_ptr<Asked>& asked : pool.line) {
                const auto deadline = deadlineOf(*asked, pool);
                if (deadline && (!first || *deadline < *first))
                    first = deadline;
            }
        }
    }
    if (first)
        lineClock().ringBy(*first);
}

void lineClockRang()
{
    const Clock::time_point now = Clock::now();
    std::vector<std::shared_ptr<Asked>> timedOut;
    for (Host& host : hosts()) {
        for (Pool& pool : host.pools) {
            std::erase_if(pool.line, [&](const std::shared_ptr<Asked>& asked) {
                const auto deadline = deadlineOf(*asked, pool);
                if (!deadline || *deadline > now)
                    return false;
                asked->stage = Asked::Stage::Over;
                timedOut.push_back(asked);
                return true;
            });
        }
    }
    setLineClock();
    // Told once none of them is in line any more: what each teller does may
    // ask anew.
    for (const std::shared_ptr<Asked>& asked : timedOut) {
        asked->sent = {};
        if (const RequestStacks::TimedOut told = std::exchange(asked->timedOut, {}))
            told();
    }
}

quint64& lastAsked()
{
    static quint64 number = 0;
    return number;
}

} // namespace

RequestStacks::Turn& RequestStacks::Turn::operator=(Turn&& other) noexcept
{
    if (this != &other) {
        leave();
        m_asked = std::move(other.m_asked);
    }
    return *this;
}

bool RequestStacks::Turn::isWaiting() const
{
    const std::shared_ptr<Asked> asked = m_asked.lock();
    return asked && asked->stage == Asked::Stage::InLine;
}

void RequestStacks::Turn::leave()
{
    const std::shared_ptr<Asked> asked = std::exchange(m_asked, {}).lock();
    if (!asked || asked->stage != Asked::Stage::InLine)
        return;
    asked->stage = Asked::Stage::Over;
    asked->sent = {};
    asked->timedOut = {};
    const auto host = hosts().find(asked->host);
    if (host != hosts().end())
        std::erase(host->pools[asked->places].line, asked);
}

void RequestStacks::Turn::forNobody()
{
    const std::shared_ptr<Asked> asked = m_asked.lock();
    if (!asked || !asked->somebodyWaits || asked->stage == Asked::Stage::Over)
        return;
    asked->somebodyWaits = false;
    const auto host = hosts().find(asked->host);
    if (host == hosts().end())
        return;
    if (asked->stage == Asked::Stage::InLine) {
        std::erase(host->pools[Awaited].line, asked);
        asked->places = Unawaited;
        auto& line = host->pools[Unawaited].line;
        const auto later = std::upper_bound(line.begin(), line.end(), asked->number,
            [](quint64 number, const std::shared_ptr<Asked>& other) { return number < other->number; });
        line.insert(later, asked);
    } else {
        moveUnawaitedFlights(*host);
    }
    serveFromTheLoop(asked->host);
}

RequestStacks::Turn RequestStacks::get(const QNetworkRequest& request, Sent sent, TimedOut timedOut)
{
    auto asked = std::make_shared<Asked>();
    asked->request = request;
    asked->sent = std::move(sent);
    asked->timedOut = std::move(timedOut);
    return enqueue(std::move(asked));
}

RequestStacks::Turn RequestStacks::post(const QNetworkRequest& request, const QByteArray& body, Sent sent, TimedOut timedOut)
{
    auto asked = std::make_shared<Asked>();
    asked->request = request;
    asked->body = body;
    asked->sent = std::move(sent);
    asked->timedOut = std::move(timedOut);
    return enqueue(std::move(asked));
}

RequestStacks::Turn RequestStacks::enqueue(std::shared_ptr<Asked> asked)
{
    asked->host = hostOf(asked->request.url());
    asked->cookies = cookies();
    asked->number = ++lastAsked();
    asked->askedAt = Clock::now();
    const QString hostName = asked->host;
    Turn turn(asked);
    Pool& pool = hosts()[hostName].pools[Awaited];
    pool.line.push_back(asked);
    serve(hostName);
    if (asked->stage == Asked::Stage::InLine) {
        if (const auto deadline = deadlineOf(*asked, hosts()[hostName].pools[Awaited]))
            lineClock().ringBy(*deadline);
    }
    return turn;
}

QNetworkCookieJar* RequestStacks::cookies()
{
    if (!m_cookies)
        m_cookies = new QNetworkCookieJar(QCoreApplication::instance());
    return m_cookies;
}
