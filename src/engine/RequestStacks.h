#pragma once
// The network stacks that carry one part of the app's requests (the request
// sender's, the downloads'), each stack one request at a time.
//
// Qt's HTTP stack hands a connection to its next request as soon as its own
// thread has ended the answer there, before the app has seen that end. That
// is sound after an answer that came whole, but not after an informational
// head (1xx): Qt 6.4 ends the reply at such a head and leaves the answer that
// follows in the connection, and the next request it sends there (one queued
// behind others to the same host, or one made while the main loop was busy)
// is handed that answer as its own. The main loop cannot see the head before
// Qt's thread moves on, so here no stack carries a request before the app has
// seen the previous one end: a request goes on a stack with none in flight,
// one made afresh when every stack is busy. A stack is used again only when
// its request ended after a final head the app saw (any status from 200 up,
// whole or aborted); one whose request ended at a 1xx or before any head (a
// failure, a time-out, an abort), where nothing tells what its connection
// still holds, is retired with its connections (ApplicationNetwork::retire).
// So requests one after another to a server share its kept-alive connection,
// and requests at once each have one of their own.
//
// A request that carries a body is sent once (OnceSentBody): when its
// connection closes before any answer, it fails as a failed connection
// rather than being sent again. A request without one (a GET, which changes
// nothing) Qt may still send again on a new connection, up to three times.
//
// The stacks of a part share one cookie jar, as the one stack of a part did.

#include <QByteArray>
#include <QList>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkCookieJar;
class QNetworkReply;
class QNetworkRequest;

class RequestStacks {
public:
    // The most stacks kept for later requests once the requests at once are
    // over (each holds a thread and its kept-alive connections); past that
    // a stack goes when its request has ended. Sixteen keep a burst as large
    // as the app's pages make as quick as one stack with its six connections
    // to the host (bench_request_sender).
    static constexpr int kStacksKept = 16;

    QNetworkReply* get(const QNetworkRequest& request);
    // The body goes out once, whatever becomes of the connection.
    QNetworkReply* post(const QNetworkRequest& request, const QByteArray& body);

private:
    QNetworkAccessManager& idleStack();
    // The stack carries the reply alone until the app has seen it end.
    void lend(QNetworkAccessManager& stack, QNetworkReply& reply);
    void takeBack(QNetworkAccessManager* stack, bool reusable);

    // Most recently used last: its connections are the likeliest to be open.
    QList<QPointer<QNetworkAccessManager>> m_idle;
    QPointer<QNetworkCookieJar> m_cookies;
};
