#include "engine/RequestStacks.h"

#include "engine/ApplicationNetwork.h"
#include "engine/OnceSentBody.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <chrono>
#include <deque>
#include <optional>
#include <utility>

struct RequestStacks::Waiting {
    QString host;
    QNetworkRequest request;
    std::optional<QByteArray> body;
    QPointer<QNetworkCookieJar> cookies;
    Sent sent;
};

namespace {

using Clock = std::chrono::steady_clock;

struct IdleStack {
    QPointer<QNetworkAccessManager> stack;
    Clock::time_point since;
};

struct Host {
    // Made for the host and not gone yet: idle, lent or retiring.
    int stacks = 0;
    // Most recently used last: its connection is the likeliest to be open.
    QList<IdleStack> idle;
    std::deque<std::shared_ptr<RequestStacks::Waiting>> line;
};

// Every host asked, by scheme, name and port.
QHash<QString, Host>& hosts()
{
    static QHash<QString, Host> all;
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

// The line moves on from the loop, never inside the end of another request:
// the app may be ending several at once (a cancel button), and the requests
// that waited with them must have left the line before anything is sent. The
// stacks that go with the application make no new ones: the loop has stopped.
void serveFromTheLoop(const QString& hostName)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [hostName] { serve(hostName); }, Qt::QueuedConnection);
}

void stackGone(const QString& hostName)
{
    const auto host = hosts().find(hostName);
    if (host == hosts().end())
        return;
    --host->stacks;
    host->idle.removeIf([](const IdleStack& idle) { return idle.stack.isNull(); });
    if (host->stacks == 0 && host->line.empty()) {
        hosts().erase(host);
        return;
    }
    serveFromTheLoop(hostName);
}

QNetworkAccessManager& makeStack(const QString& hostName)
{
    QNetworkAccessManager* stack = ApplicationNetwork::create();
    ++hosts()[hostName].stacks;
    QObject::connect(stack, &QObject::destroyed, [hostName] { stackGone(hostName); });
    return *stack;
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
            ApplicationNetwork::retire(*stack);
    }
}

// Decided once, at the reply's end as the app sees it (before whoever made
// the request hears of it, so that a request made from that end never takes
// this stack unless it is free), or, for a reply deleted unfinished, as it
// goes.
void takeBack(const QString& hostName, QNetworkAccessManager* stack, bool reusable)
{
    if (!stack)
        return;
    if (!reusable) {
        // It counts against its host until it has gone.
        ApplicationNetwork::retire(*stack);
        return;
    }
    hosts()[hostName].idle.append({ stack, Clock::now() });
    keepFewIdle();
    serveFromTheLoop(hostName);
}

void lend(const QString& hostName, QNetworkAccessManager& stack, QNetworkReply& reply)
{
    auto decided = std::make_shared<bool>(false);
    QPointer<QNetworkAccessManager> lent(&stack);
    QObject::connect(&reply, &QNetworkReply::finished, &stack, [hostName, lent, &reply, decided] {
        if (!std::exchange(*decided, true))
            takeBack(hostName, lent, endedAfterFinalHead(reply));
    });
    QObject::connect(&reply, &QObject::destroyed, &stack, [hostName, lent, decided] {
        if (!std::exchange(*decided, true))
            takeBack(hostName, lent, false);
    });
}

// A stack that has stood idle too long lets its connections go before a body
// goes out on it (see the header).
void send(QNetworkAccessManager& stack, std::optional<Clock::time_point> idleSince, RequestStacks::Waiting& waiting)
{
    if (waiting.cookies) {
        stack.setCookieJar(waiting.cookies);
        // The jar lives with the application, not with the stack it was lent to.
        waiting.cookies->setParent(QCoreApplication::instance());
    }
    QNetworkReply* reply = nullptr;
    if (waiting.body) {
        if (idleSince && Clock::now() - *idleSince > std::chrono::milliseconds(RequestStacks::kBodyReusesIdleMs))
            stack.clearConnectionCache();
        auto* once = new OnceSentBody(*waiting.body);
        reply = stack.post(waiting.request, once);
        once->setParent(reply);
    } else {
        reply = stack.get(waiting.request);
    }
    lend(waiting.host, stack, *reply);
    waiting.sent(*reply);
}

// Sends the requests in line, in order, while the host has a stack free or
// room for one more.
void serve(const QString& hostName)
{
    for (;;) {
        const auto host = hosts().find(hostName);
        if (host == hosts().end() || host->line.empty())
            return;
        std::optional<IdleStack> idle;
        while (!idle && !host->idle.isEmpty()) {
            IdleStack last = host->idle.takeLast();
            if (last.stack)
                idle = last;
        }
        if (!idle && host->stacks >= RequestStacks::kStacksPerHost)
            return;
        const std::shared_ptr<RequestStacks::Waiting> waiting = host->line.front();
        host->line.pop_front();
        if (idle)
            send(*idle->stack, idle->since, *waiting);
        else
            send(makeStack(hostName), std::nullopt, *waiting);
    }
}

} // namespace

RequestStacks::Turn& RequestStacks::Turn::operator=(Turn&& other) noexcept
{
    if (this != &other) {
        leave();
        m_waiting = std::move(other.m_waiting);
    }
    return *this;
}

void RequestStacks::Turn::leave()
{
    const std::shared_ptr<Waiting> waiting = std::exchange(m_waiting, {}).lock();
    if (!waiting)
        return;
    const auto host = hosts().find(waiting->host);
    if (host != hosts().end())
        std::erase(host->line, waiting);
}

RequestStacks::Turn RequestStacks::get(const QNetworkRequest& request, Sent sent)
{
    return enqueue(std::make_shared<Waiting>(Waiting { hostOf(request.url()), request, std::nullopt, cookies(), std::move(sent) }));
}

RequestStacks::Turn RequestStacks::post(const QNetworkRequest& request, const QByteArray& body, Sent sent)
{
    return enqueue(std::make_shared<Waiting>(Waiting { hostOf(request.url()), request, body, cookies(), std::move(sent) }));
}

RequestStacks::Turn RequestStacks::enqueue(std::shared_ptr<Waiting> waiting)
{
    const QString hostName = waiting->host;
    Turn turn(waiting);
    hosts()[hostName].line.push_back(std::move(waiting));
    serve(hostName);
    return turn;
}

QNetworkCookieJar* RequestStacks::cookies()
{
    if (!m_cookies)
        m_cookies = new QNetworkCookieJar(QCoreApplication::instance());
    return m_cookies;
}
