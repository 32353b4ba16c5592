#pragma once
// The main thread's network stacks (the request sender's, the downloads').
// Each lives as long as the application and goes as the application object
// begins to go, while it still stands: a stack's own thread, still running
// once the application has cleared itself, could hand an event to an
// application that is gone.

class QNetworkAccessManager;

class ApplicationNetwork {
public:
    // A new network stack, deleted with the application.
    static QNetworkAccessManager* create();
};
