// The service catalogue of the sample server, at the paths the portal forms
// from its catalogue address ("http://127.0.0.1:8734/Systems/ServiceList.aspx"
// in the sample settings):
//
//   GET /Systems/ServiceList.aspx                        the service list
//   GET /Systems/ServiceList.aspx?contentType=N&id=ID    one part of a service:
//        0 its attributes, 2 its pages text, 3 its workflow text (both in the
//        scrambled stream), 1 its data-source definition bytes
//   GET /Systems/Systems/AndroidGroupsList.xml           the groups list (the
//        portal puts it beside the catalogue address cut at its last "/")
//
// It is read once from the sample data set's readable sources: every service
// of services.json with its texts in services/ and its data sources in
// datasources/ (what the app ships), and the groups and services of
// catalogue.json, which the app does not ship; a service there with the id of
// a shipped one is a later version of it. The groups list is that of
// settings.json followed by those of catalogue.json, each with its button
// picture, drawn as the generator draws the shipped ones and in the same face
// (the app font of the generated sample set); a service's attributes carry
// its icon.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class QHttpServerRequest;
class QHttpServerResponse;
class QJsonObject;

class ServiceCatalogue {
public:
    static constexpr const char* kListPath = "/Systems/ServiceList.aspx";
    static constexpr const char* kGroupsPath = "/Systems/Systems/AndroidGroupsList.xml";
    // The kernel version the sample services run on.
    static constexpr int kKernel = 3;

    // Raises PortalStoreError naming what cannot be read.
    explicit ServiceCatalogue(const QString& dataFolder);

    QHttpServerResponse answerList(const QHttpServerRequest& request) const;
    QHttpServerResponse answerGroups(const QHttpServerRequest& request) const;

    // One part; nothing for a content type or id the catalogue does not have.
    std::optional<QByteArray> part(int contentType, int id) const;

private:
    struct Service {
        int id = 0;
        int group = 0;
        QString title;
        QString info;
        QString version;
        int runningKernel = kKernel;
        QByteArray icon;
        QString pages;
        QString workflow;
        QByteArray dataSources;
    };

    void readServices(const QString& dataFolder);
    void readGroups(const QString& dataFolder);
    static Service readService(const QString& dataFolder, const QJsonObject& entry, const QString& pages,
        const QString& workflow, const QString& dataSources);
    QByteArray attributes(const Service& service) const;

    QList<Service> m_services;
    QHash<int, qsizetype> m_index;
    QByteArray m_list;
    QByteArray m_groups;
};
