#pragma once
// The network stacks that carry the app's requests (the request sender's,
// the downloads'): each stack one request at a time, at most six to a host.
//
// Qt's HTTP stack hands a connection to its next request as soon as its own
// thread has ended the answer there, before the app has seen that end. That
// is sound after an answer that came whole, but not after an informational
// head (1xx): Qt 6.4 ends the reply at such a head and leaves the answer that
// follows in the connection, and the next request it sends there (one queued
// behind others to the same host, or one made while the main loop was busy)
// is handed that answer as its own. The main loop cannot see the head before
// Qt's thread moves on, so here no stack carries a request before the app has
// seen the previous one end. A stack is used again only when its request
// ended after a final head the app saw (any status from 200 up, whole or
// aborted); one whose request ended at a 1xx or before any head (a failure,
// a time-out, an abort), where nothing tells what its connection still
// holds, is retired with its connections (ApplicationNetwork::retire).
//
// A host (its scheme, name and port) has stacks of its own, at most
// kStacksPerHost of them, idle, lent or retiring, across every part of the
// app: the number of connections Qt's own stack and the browsers open to a
// host, and what servers that limit their clients allow. A request made while
// all of its host's stacks carry one waits in the app, in the order asked,
// and goes out on the first that the app has seen end. So requests one after
// another share a kept-alive connection, a burst makes no more stacks (each a
// thread and a socket) than its host allows, and a stack counts against its
// host until it is gone, its connection closed.
//
// A request that carries a body is sent once (OnceSentBody): when its
// connection closes before any answer, it fails as a failed connection
// rather than being sent again. So it never goes on a kept-alive connection
// that has stood idle longer than kBodyReusesIdleMs: a server closes an idle
// connection at a time of its own, and one that closes it just as the
// request goes out never reads it. Such a stack lets its connections go and
// the request opens a new one. A request without a body (a GET, which
// changes nothing) goes on the kept-alive connection whatever its age: Qt
// sends it again on a new connection when that one turns out closed.
//
// Each part of the app (an object of this class) keeps its cookies in a jar
// of its own, lent with the stack to each of its requests.

#include <QByteArray>
#include <QPointer>

#include <functional>
#include <memory>

class QNetworkCookieJar;
class QNetworkReply;
class QNetworkRequest;

class RequestStacks {
public:
    // A request in line for its host's turn.
    struct Waiting;

    static constexpr int kStacksPerHost = 6;
    // The most idle stacks kept, of all hosts, once the requests are over;
    // past that the one idle longest goes.
    static constexpr int kStacksKept = 12;
    // How long a kept-alive connection stands idle and still takes a body:
    // well under the shortest idle time servers keep connections for (one
    // second and up), with room for a main loop that saw the last answer end
    // late.
    static constexpr int kBodyReusesIdleMs = 250;

    // Called with the request's reply as the request goes out.
    using Sent = std::function<void(QNetworkReply&)>;

    // A request's place in line. The request leaves the line, never to go
    // out, when its turn is left or goes before the request has gone out;
    // once it has gone out, leaving changes nothing.
    class Turn {
    public:
        Turn() = default;
        Turn(Turn&& other) noexcept = default;
        Turn& operator=(Turn&& other) noexcept;
        ~Turn() { leave(); }

        bool isWaiting() const { return !m_waiting.expired(); }
        void leave();

    private:
        friend class RequestStacks;
        explicit Turn(std::weak_ptr<Waiting> waiting)
            : m_waiting(std::move(waiting))
        {
        }
        std::weak_ptr<Waiting> m_waiting;
    };

    // The request goes out at once when a stack of its host is free (`sent`
    // is called before this returns), or else when one is.
    [[nodiscard]] Turn get(const QNetworkRequest& request, Sent sent);
    // The body goes out once, whatever becomes of the connection.
    [[nodiscard]] Turn post(const QNetworkRequest& request, const QByteArray& body, Sent sent);

private:
    Turn enqueue(std::shared_ptr<Waiting> waiting);
    QNetworkCookieJar* cookies();

    QPointer<QNetworkCookieJar> m_cookies;
};
