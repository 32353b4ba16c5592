#pragma once
// The main thread's network stacks (the request sender's, the downloads').
// Each lives as long as the application and goes as the application object
// begins to go, while it still stands: a stack's own thread, still running
// once the application has cleared itself, could hand an event to an
// application that is gone.
//
// Every stack of the app, these and the image fetch's private one, reaches
// its servers by way of the application's proxy setting (straight to the
// server, as nothing here sets a proxy) rather than as "no proxy". For "no
// proxy" Qt's HTTP stack reads its socket unbuffered, and an answer that
// arrives while the request is still being written is read before the
// connection counts as reading it; when that answer is then cut, Qt takes the
// close for a kept-alive connection that closed before answering, sends the
// request again and finishes the cut answer as whole, chunked or not (Qt 6.4).
// By way of a proxy setting it reads a buffered socket and reports every cut
// as an error.

class QNetworkAccessManager;

class ApplicationNetwork {
public:
    // A new network stack that asks for plain answers (PlainAnswerNetwork),
    // set up as below and deleted with the application.
    static QNetworkAccessManager* create();
    // Sets a stack up so that an answer cut short is never taken for a whole one.
    static void setUp(QNetworkAccessManager& stack);
};
