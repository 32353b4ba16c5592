#include "server/ServiceCatalogue.h"

#include "server/PortalStore.h"

#include "gen/BinaryWriter.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "gen/JsonSource.h"
#include "gen/GroupIconsGenerator.h"
#include "gen/PortalImagesGenerator.h"

#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrlQuery>

#include <exception>

namespace {

using Status = QHttpServerResponse::StatusCode;

// What the portal takes for a refusal of the server.
const QByteArray kRefusal = QByteArrayLiteral("invalid");

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PortalStoreError("cannot read " + path.toStdString());
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError())
        throw PortalStoreError(path.toStdString() + " is not UTF-8");
    return text;
}

QJsonObject readObject(const QString& path)
{
    try {
        return readJsonSource(path).object();
    } catch (const std::exception& error) {
        throw PortalStoreError(error.what());
    }
}

QString element(const char* name, const QString& value)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(name), value.toHtmlEscaped());
}

QByteArray document(const char* root, const QString& children)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<%1>").arg(QLatin1String(root)) + children
        + QStringLiteral("</%1>\n").arg(QLatin1String(root)))
        .toUtf8();
}

QHttpServerResponse xml(const QByteArray& body)
{
    return QHttpServerResponse(QByteArrayLiteral("text/xml; charset=utf-8"), body);
}

std::optional<QHttpServerResponse> refusedMethod(const QHttpServerRequest& request)
{
    if (request.method() == QHttpServerRequest::Method::Get)
        return std::nullopt;
    QHttpServerResponse refused(QByteArrayLiteral("text/plain"), QByteArrayLiteral("GET only"), Status::MethodNotAllowed);
    refused.setHeader(QByteArrayLiteral("Allow"), QByteArrayLiteral("GET"));
    return refused;
}

std::optional<int> number(const QUrlQuery& query, const QString& name)
{
    if (!query.hasQueryItem(name))
        return std::nullopt;
    bool ok = false;
    const int value = query.queryItemValue(name).toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

ServiceCatalogue::ServiceCatalogue(const QString& dataFolder)
{
    readServices(dataFolder);
    readGroups(dataFolder);
}

ServiceCatalogue::Service ServiceCatalogue::readService(const QString& dataFolder, const QJsonObject& entry,
    const QString& pages, const QString& workflow, const QString& dataSources)
{
    const QDir data(dataFolder);
    Service service;
    service.id = entry.value("id").toInt();
    service.group = entry.value("group").toInt();
    service.title = entry.value("title").toString();
    service.info = entry.value("info").toString();
    service.version = entry.value("version").toString();
    service.runningKernel = entry.value("runningKernel").toInt(kKernel);
    service.pages = readText(data.filePath(pages));
    service.workflow = readText(data.filePath(workflow));
    try {
        service.dataSources = writeDataSourceDefinitions(dataSourceDefinitionsFromJson(readObject(data.filePath(dataSources))));
    } catch (const std::runtime_error& error) {
        throw PortalStoreError(dataSources.toStdString() + ": " + error.what());
    }
    return service;
}

void ServiceCatalogue::readServices(const QString& dataFolder)
{
    const QJsonArray shipped = readObject(QDir(dataFolder).filePath(QStringLiteral("services.json"))).value("services").toArray();
    for (const QJsonValue& value : shipped) {
        const QJsonObject entry = value.toObject();
        const QString id = QString::number(entry.value("id").toInt());
        m_services.append(readService(dataFolder, entry, QStringLiteral("services/p%1.xml").arg(id),
            QStringLiteral("services/w%1.xml").arg(id), QStringLiteral("datasources/d%1.json").arg(id)));
    }
    const QJsonArray added = readObject(QDir(dataFolder).filePath(QStringLiteral("catalogue.json"))).value("services").toArray();
    for (const QJsonValue& value : added) {
        const QJsonObject entry = value.toObject();
        Service service = readService(dataFolder, entry, entry.value("pages").toString(),
            entry.value("workflow").toString(), entry.value("dataSources").toString());
        const auto same = std::find_if(m_services.begin(), m_services.end(),
            [&](const Service& shippedService) { return shippedService.id == service.id; });
        if (same != m_services.end())
            *same = service;
        else
            m_services.append(service);
    }
    QString entries;
    for (qsizetype i = 0; i < m_services.size(); ++i) {
        Service& service = m_services[i];
        service.icon = serviceIconPng(int(i));
        m_index.insert(service.id, i);
        entries += QStringLiteral("<Service>") + element("id", QString::number(service.id))
            + element("version", service.version) + element("runningKernel", QString::number(service.runningKernel))
            + element("description", service.title) + QStringLiteral("</Service>");
    }
    m_list = document("Services", entries);
}

void ServiceCatalogue::readGroups(const QString& dataFolder)
{
    const QDir data(dataFolder);
    QJsonArray groups = readObject(data.filePath(QStringLiteral("settings.json"))).value("groups").toArray();
    for (const QJsonValue& group : readObject(data.filePath(QStringLiteral("catalogue.json"))).value("groups").toArray())
        groups.append(group);
    // Drawn in the face the shipped pictures were drawn in, so that the shipped
    // groups come back unchanged and the added ones match them.
    const QString fontFamily = groupTitleFontFamily(QStringLiteral(BRINDLE_SERVER_FONT_DIR));
    QString entries;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QJsonObject group = groups.at(i).toObject();
        const QString title = group.value("title").toString();
        entries += QStringLiteral("<Group>") + element("id", QString::number(group.value("id").toInt()))
            + element("title", title)
            + element("pic", QString::fromLatin1(groupIconPng(int(i), title, fontFamily).toBase64())) + QStringLiteral("</Group>");
    }
    m_groups = document("Groups", entries);
}

QByteArray ServiceCatalogue::attributes(const Service& service) const
{
    return document("ServiceInfo",
        QStringLiteral("<Service>") + element("id", QString::number(service.id)) + element("version", service.version)
            + element("runningKernel", QString::number(service.runningKernel))
            + element("description", service.title) + element("info", service.info)
            + element("showPlace", QString::number(service.group))
            + element("Icon", QString::fromLatin1(service.icon.toBase64())) + QStringLiteral("</Service>"));
}

std::optional<QByteArray> ServiceCatalogue::part(int contentType, int id) const
{
    const auto found = m_index.constFind(id);
    if (found == m_index.constEnd())
        return std::nullopt;
    const Service& service = m_services.at(*found);
    switch (contentType) {
    case 0:
        return attributes(service);
    case 1:
        return service.dataSources;
    case 2:
        return BinaryWriter::scrambled(service.pages);
    case 3:
        return BinaryWriter::scrambled(service.workflow);
    default:
        return std::nullopt;
    }
}

QHttpServerResponse ServiceCatalogue::answerList(const QHttpServerRequest& request) const
{
    if (auto refused = refusedMethod(request))
        return std::move(*refused);
    const QUrlQuery query(request.query());
    if (query.isEmpty())
        return xml(m_list);
    const std::optional<int> contentType = number(query, QStringLiteral("contentType"));
    const std::optional<int> id = number(query, QStringLiteral("id"));
    const std::optional<QByteArray> body = contentType && id ? part(*contentType, *id) : std::nullopt;
    if (!body)
        return QHttpServerResponse(QByteArrayLiteral("text/plain"), kRefusal, Status::NotFound);
    if (*contentType == 0)
        return xml(*body);
    return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), *body);
}

QHttpServerResponse ServiceCatalogue::answerGroups(const QHttpServerRequest& request) const
{
    if (auto refused = refusedMethod(request))
        return std::move(*refused);
    return xml(m_groups);
}
