#pragma once
// The main thread's network stacks (the request sender's, the downloads',
// RequestStacks). Each lives at most as long as the application and goes as
// the application object begins to go, while it still stands: a stack's own
// thread, still running once the application has cleared itself, could hand
// an event to an application that is gone. A stack that is no longer wanted
// goes sooner (retire).
//
// Every stack of the app, these and the image fetch's private one, goes where
// the environment's proxy variables say (see EnvironmentProxy): plain http
// through http_proxy with absolute-form requests, https tunnelled through
// https_proxy, no_proxy hosts and loopback straight. A straight connection
// goes by way of a proxy setting that resolves to no proxy, never as "no
// proxy": for "no proxy" Qt's HTTP stack reads its socket unbuffered, and an
// answer that arrives while the request is still being written is read before
// the connection counts as reading it; when that answer is then cut, Qt takes
// the close for a kept-alive connection that closed before answering, sends
// the request again and finishes the cut answer as whole, chunked or not (Qt
// 6.4). By way of a proxy setting it reads a buffered socket and reports every
// cut as an error. That setting is resolved again by the socket itself, from
// the process's proxy factory; so the process's factory is set too, once,
// to the same reading of the environment, with a plain socket going straight.

#include <QtGlobal>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

class ApplicationNetwork {
public:
    // The most bytes of an answer that a stack holds for the app to read.
    static constexpr qint64 kReadBufferSize = 256 * 1024;

    // Whether the app asks the address at all: http or https, with a host.
    static bool isWebAddress(const QUrl& url);

    // A new network stack that asks for plain answers (PlainAnswerNetwork),
    // set up as below and deleted with the application.
    static QNetworkAccessManager* create();
    // How many times the deletion of the stacks has been added to an
    // application's routines for its end, over the life of the process: once
    // for each application that made stacks (tests look).
    static int cleanUpsAdded();
    // Sets a stack up so that an answer cut short is never taken for a whole one.
    static void setUp(QNetworkAccessManager& stack);
    // Reads the reply's answer through a buffer of kReadBufferSize: while
    // that much waits for the app, the stack reads no more of the connection,
    // so a server faster than the app takes its bytes is held back by TCP
    // instead of being queued in the app's memory. A body the app does not
    // keep (a redirect's, a download's refusal's) never waits there: its
    // reply ends at its head (NetworkRedirect). Called as the request is
    // made, before the loop runs.
    static void boundReadBuffer(QNetworkReply& reply);

    // Whether the reply ended at an informational head (a 1xx status), which
    // is never an answer: the app asks no server to switch protocols, and
    // any other 1xx (103 Early Hints, 102 Processing) only comes before the
    // answer. Qt 6.4 reads past a 100 Continue alone; at any other 1xx it
    // ends the reply, headers and no body, and leaves the answer that follows
    // in the connection, where no call of its reaches it. So such a reply
    // fails as a broken answer, and its stack is never asked again
    // (RequestStacks).
    static bool endedAtInterimHead(const QNetworkReply& reply);
    // The stack, when create() made it, takes no new request and goes, with
    // its connections, once every reply it made has gone (whoever holds a
    // reply holds it until then).
    static void retire(QNetworkAccessManager& stack);
};
