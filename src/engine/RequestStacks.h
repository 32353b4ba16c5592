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
// A host (its scheme, name and port) has stacks of its own, across every
// part of the app. The requests somebody waits for (the resident under a
// box, a running service, the catalogue's check) have at most
// kStacksPerHost of them, idle, lent or retiring: the number of connections
// Qt's own stack and the browsers open to a host, and what servers that limit
// their clients allow. A request made while all of them carry one waits in
// the app, in the order asked, and goes out on the first that the app has
// seen end. So requests one after another share a kept-alive connection, and
// a burst makes no more stacks (each a thread and a socket) than its host
// allows. A stack holds its place until it is gone with its thread and its
// connections (KernelThreads), so that a host never has more than six of
// either at any moment, however late a retired stack's thread ends.
//
// A request nobody waits for any more (its service ended, its receiver went)
// still goes out as asked, and one in flight runs on, its body never cut;
// but it holds no place among those somebody waits for, so the requests made
// after it are never held behind it. Such requests have places of their own,
// kStacksPerHost to a host as well, in the order asked; one in flight that
// finds them all taken keeps its place among the others until one frees. So
// the threads of the app stay bounded by the hosts it asks.
//
// A request waiting in line fails as a time-out does (its TimedOut is
// called) once it has waited its own transfer time-out while its host sent
// nothing on any request ahead of it; behind requests that are answered,
// however slowly, it waits on, as a browser's request does.
//
// A request that carries a body is sent once (OnceSentBody): when its
// connection closes before any answer, it fails as a failed connection
// rather than being sent again. So it never goes on a kept-alive connection
// that has stood idle longer than kBodyReusesIdleMs: a server closes an idle
// connection at a time of its own, and one that closes it just as the
// request goes out never reads it. Such a stack is retired and the request
// goes on a new one. A request without a body (a GET, which changes nothing)
// goes on the kept-alive connection whatever its age: Qt sends it again on a
// new connection when that one turns out closed.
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
    // A request asked of the stacks, from its place in line to its end.
    struct Asked;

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
    // Called, from the loop, when the request has waited in line for its
    // time-out; it has left the line and never goes out.
    using TimedOut = std::function<void()>;

    // A request's place in line, and then in flight. The request leaves the
    // line, never to go out, when its turn is left or goes before the
    // request has gone out; once it has gone out, leaving changes nothing.
    class Turn {
    public:
        Turn() = default;
        Turn(Turn&& other) noexcept = default;
        Turn& operator=(Turn&& other) noexcept;
        ~Turn() { leave(); }

        bool isWaiting() const;
        void leave();
        // Nobody waits for the request from now on: in line or in flight,
        // it moves to the places of such requests (see the header).
        void forNobody();

    private:
        friend class RequestStacks;
        explicit Turn(std::weak_ptr<Asked> asked)
            : m_asked(std::move(asked))
        {
        }
        std::weak_ptr<Asked> m_asked;
    };

    // The request goes out at once when a stack of its host is free (`sent`
    // is called before this returns), or else when one is.
    [[nodiscard]] Turn get(const QNetworkRequest& request, Sent sent, TimedOut timedOut = {});
    // The body goes out once, whatever becomes of the connection.
    [[nodiscard]] Turn post(const QNetworkRequest& request, const QByteArray& body, Sent sent, TimedOut timedOut = {});

private:
    Turn enqueue(std::shared_ptr<Asked> asked);
    QNetworkCookieJar* cookies();

    QPointer<QNetworkCookieJar> m_cookies;
};
