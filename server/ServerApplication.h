// The sample server program's application object. An answer too large for
// the memory left (a huge download file, a machine short of memory) raises
// std::bad_alloc while Qt's HTTP server serves a connection; that connection
// is closed and the server goes on serving the others, where the exception
// would otherwise leave the event loop and end the program.
#pragma once

#include <QGuiApplication>

class ServerApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};
