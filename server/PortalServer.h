// The sample portal server: the portal's server side for the sample build and
// the tests. It listens on 127.0.0.1 only and serves, side by side:
//
//   POST /MobileService.asmx     the web service, token per mobile number
//   POST /v1/MobileService.asmx  the web service, captcha sent with the call
//   GET  /Downloads/<name>       the files of the download command
//   GET  /Systems/...            the service catalogue (ServiceCatalogue)
//
// Requests reach Qt's HTTP server through a GuardedTcpServer, which refuses
// over-long headers and bodies before they are read into memory and closes
// idle connections. Its state is a SQLite file in the state folder; the sample city's content
// (bills, events, the files to download) comes from the content folder, the
// catalogue's services from the sample data set's sources. Each part of the
// server is a class of its own that answers its paths.
#pragma once

#include "server/DownloadFiles.h"
#include "server/GuardedTcpServer.h"
#include "server/PortalStore.h"
#include "server/PortalWebService.h"
#include "server/ServiceCatalogue.h"

#include <QHttpServer>
#include <QString>

#include <memory>

class PortalServer {
public:
    static constexpr const char* kStoreFileName = "portal-server.sqlite";

    // `stateFolder` holds the store file; `contentFolder` holds "city.json"
    // and the "Downloads" folder; `dataFolder` is the sample data set's
    // readable sources (data/). Raises PortalStoreError when the store cannot
    // be opened or the content or a service cannot be read.
    PortalServer(const QString& stateFolder, const QString& contentFolder,
        const QString& dataFolder = defaultDataFolder());

    // Starts listening on 127.0.0.1 at `port` (0: any free port), with the
    // limits on each connection; the port, or 0 when it cannot listen.
    quint16 listen(quint16 port, const GuardedTcpServer::Limits& limits = {});
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    QString url(const QString& path) const;

    PortalStore& store() { return *m_store; }

    static QString defaultContentFolder();
    static QString defaultDataFolder();

private:
    void addRoutes();

    std::unique_ptr<PortalStore> m_store;
    std::unique_ptr<PortalWebService> m_tokenPerNumber;
    std::unique_ptr<PortalWebService> m_captchaInCall;
    std::unique_ptr<DownloadFiles> m_downloads;
    std::unique_ptr<ServiceCatalogue> m_catalogue;
    QHttpServer m_http;
    quint16 m_port = 0;
};
