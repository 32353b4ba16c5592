// brindle-server [--port N] [--state DIR] [--content DIR] [--data DIR]
//
// The sample portal server on 127.0.0.1. It prints "listening on <url>" once
// it listens (with --port 0, on a free port it picks) and runs until it is
// stopped. The captcha pictures are drawn with fonts, so it runs a GUI
// application on the offscreen platform unless QT_QPA_PLATFORM names another.
#include "server/PortalServer.h"
#include "server/ServerApplication.h"

#include <QCommandLineParser>
#include <QStandardPaths>

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ServerApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brindle-server"));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ "port", "Port on 127.0.0.1 (0: any free port).", "N", QStringLiteral("8734") });
    parser.addOption({ "state", "Folder of the server's SQLite state.", "DIR",
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) });
    parser.addOption({ "content", "Folder of city.json and Downloads/.", "DIR", PortalServer::defaultContentFolder() });
    parser.addOption({ "data", "The sample data set's sources (the catalogue's services).", "DIR",
        PortalServer::defaultDataFolder() });
    parser.process(app);

    bool ok = false;
    const uint port = parser.value("port").toUInt(&ok, 10);
    if (!ok || port > 65535) {
        std::fprintf(stderr, "brindle-server: --port must be a number from 0 to 65535\n");
        return 2;
    }
    try {
        PortalServer server(parser.value("state"), parser.value("content"), parser.value("data"));
        if (!server.listen(quint16(port))) {
            std::fprintf(stderr, "brindle-server: cannot listen on 127.0.0.1:%u\n", port);
            return 1;
        }
        std::printf("listening on %s\n", qPrintable(server.url(QStringLiteral("/"))));
        std::fflush(stdout);
        return app.exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brindle-server: %s\n", error.what());
        return 1;
    }
}
