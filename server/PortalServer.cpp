#include "server/PortalServer.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonObject readContent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PortalStoreError("cannot read the content file " + path.toStdString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject())
        throw PortalStoreError("the content file " + path.toStdString() + " is not a JSON object: "
            + error.errorString().toStdString());
    return document.object();
}

} // namespace

PortalServer::PortalServer(const QString& stateFolder, const QString& contentFolder, const QString& dataFolder)
{
    if (!QDir().mkpath(stateFolder))
        throw PortalStoreError("cannot create the state folder " + stateFolder.toStdString());
    m_store = std::make_unique<PortalStore>(QDir(stateFolder).filePath(QString::fromLatin1(kStoreFileName)));
    m_store->loadContent(readContent(QDir(contentFolder).filePath(QStringLiteral("city.json"))));
    m_tokenPerNumber = std::make_unique<PortalWebService>(*m_store, PortalWebService::Protocol::TokenPerNumber);
    m_captchaInCall = std::make_unique<PortalWebService>(*m_store, PortalWebService::Protocol::CaptchaInCall);
    m_downloads = std::make_unique<DownloadFiles>(QDir(contentFolder).filePath(QStringLiteral("Downloads")));
    m_catalogue = std::make_unique<ServiceCatalogue>(dataFolder);
    addRoutes();
}

QString PortalServer::defaultContentFolder()
{
    return QStringLiteral(BRINDLE_SERVER_CONTENT_DIR);
}

QString PortalServer::defaultDataFolder()
{
    return QStringLiteral(BRINDLE_SERVER_DATA_DIR);
}

void PortalServer::addRoutes()
{
    m_http.route(QStringLiteral("/MobileService.asmx"),
        [this](const QHttpServerRequest& request) { return m_tokenPerNumber->answer(request); });
    m_http.route(QStringLiteral("/v1/MobileService.asmx"),
        [this](const QHttpServerRequest& request) { return m_captchaInCall->answer(request); });
    m_http.route(QStringLiteral("/Downloads/<arg>"),
        [this](const QString& name, const QHttpServerRequest& request) { return m_downloads->answer(name, request); });
    m_http.route(QString::fromLatin1(ServiceCatalogue::kListPath),
        [this](const QHttpServerRequest& request) { return m_catalogue->answerList(request); });
    m_http.route(QString::fromLatin1(ServiceCatalogue::kGroupsPath),
        [this](const QHttpServerRequest& request) { return m_catalogue->answerGroups(request); });
}

quint16 PortalServer::listen(quint16 port, const GuardedTcpServer::Limits& limits)
{
    auto front = std::make_unique<GuardedTcpServer>(limits);
    if (!front->listen(QHostAddress::LocalHost, port))
        return 0;
    m_port = front->serverPort();
    m_http.bind(front.release());
    return m_port;
}

QString PortalServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}
