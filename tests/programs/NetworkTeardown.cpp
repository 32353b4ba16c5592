// brindle_network_teardown: the child of the network stack's teardown test.
// It fetches an answer from a loopback server of its own through the request
// sender's network stack, so that the stack's thread runs, then lets the
// application go. It prints whether the application still stood when the
// stack went, and exits with 0 only if it did.
#include "engine/ApplicationNetwork.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    bool gone = false;
    bool applicationStood = false;
    {
        QCoreApplication app(argc, argv);
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0))
            return 2;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket* client = server.nextPendingConnection();
            QObject::connect(client, &QTcpSocket::readyRead, client, [client] {
                client->readAll();
                client->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
            });
        });
        QNetworkAccessManager* network = ApplicationNetwork::create();
        QObject::connect(network, &QObject::destroyed, [&] {
            gone = true;
            applicationStood = QCoreApplication::instance() != nullptr;
        });
        QNetworkReply* reply = network->get(QNetworkRequest(QUrl(
            QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()))));
        QObject::connect(reply, &QNetworkReply::finished, &app, &QCoreApplication::quit);
        QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(3); });
        if (app.exec() != 0 || reply->readAll() != "ok")
            return 3;
    }
    std::printf("%s\n", !gone ? "the network stack outlived the application"
            : applicationStood ? "the network stack went while the application stood"
                               : "the network stack went after the application had cleared itself");
    return gone && applicationStood ? 0 : 1;
}
