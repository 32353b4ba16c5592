// Installing 50 services from the catalogue of the sample portal server on
// loopback, each as a user's tap on the catalogue screen installs it: the
// four parts fetched one after the other through NorvikRequestSender, each
// read and checked (the attributes document, the scrambled pages and workflow
// texts, the data-source definition), and the service written into the store
// in a transaction of its own. Measured against fetching the same 200 answers
// with QNetworkAccessManager, in the same order, and inserting the 50 rows
// with one SQLite transaction. The ratio is the catalogue client's own cost
// over a bare download and store.
//
// The catalogue screen of each install shows no message (its silentCheck is
// set), so that 50 alerts on screen are not what is measured. The two stores
// lie in memory (/dev/shm) where the machine has it: on a disk, flushing 50
// commits (one transaction per install, so that a failed install leaves the
// store as it was) against one would be all that is measured.
#include "foundation/DatabaseHelper.h"
#include "foundation/GroupItem.h"
#include "foundation/MobileSettings.h"
#include "portal/NewServices.h"
#include "portal/ServiceUpdater.h"
#include "server/PortalServer.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <functional>

namespace {

constexpr int kServices = 50;
constexpr int kFirstId = 5001;
// A service of the sample set whose texts and data sources each copy takes.
const QString kModel = QStringLiteral("1002");

PortalServer* s_server = nullptr;
QString s_ourStore;
QString s_peerStore;

QString listUrl()
{
    return s_server->url(QStringLiteral("/Systems/ServiceList.aspx"));
}

bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// The sample data set with 50 more services, copies of one sample service.
bool writeDataSet(const QString& folder)
{
    const QDir data(QStringLiteral(BRINDLE_DATA_DIR));
    const QDir out(folder);
    out.mkpath(QStringLiteral("services"));
    out.mkpath(QStringLiteral("datasources"));
    QJsonArray services;
    for (int i = 0; i < kServices; ++i) {
        const QString id = QString::number(kFirstId + i);
        QJsonObject entry;
        entry.insert("id", kFirstId + i);
        entry.insert("group", 1);
        entry.insert("title", QStringLiteral("سرویس %1").arg(id));
        entry.insert("info", QStringLiteral("نمونه"));
        entry.insert("version", QStringLiteral("1.0"));
        services.append(entry);
        if (!copyFile(data.filePath("services/p" + kModel + ".xml"), out.filePath("services/p" + id + ".xml"))
            || !copyFile(data.filePath("services/w" + kModel + ".xml"), out.filePath("services/w" + id + ".xml"))
            || !copyFile(data.filePath("datasources/d" + kModel + ".json"), out.filePath("datasources/d" + id + ".json")))
            return false;
    }
    QFile list(out.filePath("services.json"));
    QFile catalogue(out.filePath("catalogue.json"));
    if (!list.open(QIODevice::WriteOnly) || !catalogue.open(QIODevice::WriteOnly))
        return false;
    list.write(QJsonDocument(QJsonObject { { "services", services } }).toJson());
    catalogue.write("{ \"groups\": [], \"services\": [] }");
    return copyFile(data.filePath("settings.json"), out.filePath("settings.json"));
}

bool execute(const QString& store, const char* sql)
{
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open_v2(QFile::encodeName(store).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    const bool done = opened && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

int installedCount(const QString& store)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(store).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM services WHERE serverId >= 5001 AND contentType = 1", -1, &select, nullptr);
        if (select && sqlite3_step(select) == SQLITE_ROW)
            count = sqlite3_column_int(select, 0);
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return count;
}

const char* kRemoveInstalled = "DELETE FROM services WHERE serverId >= 5001";

void BM_CatalogueInstall(benchmark::State& state)
{
    DatabaseHelper::setStorePath(s_ourStore);
    for (auto _ : state) {
        state.PauseTiming();
        execute(s_ourStore, kRemoveInstalled);
        state.ResumeTiming();
        QEventLoop loop;
        int next = 0;
        std::function<void()> install = [&] {
            if (next == kServices) {
                loop.quit();
                return;
            }
            // A screen per install, as each tap's screen closes once its service is in.
            auto* screen = new NewServices();
            screen->setSilentCheck(true);
            QObject::connect(screen, &QObject::destroyed, &loop, [&] { install(); });
            screen->serviceUpdater()->getServiceData(screen, kFirstId + next++, false);
        };
        install();
        loop.exec();
        if (installedCount(s_ourStore) != kServices)
            state.SkipWithError("the services were not installed");
    }
    state.SetItemsProcessed(state.iterations() * kServices);
}
BENCHMARK(BM_CatalogueInstall)->Unit(benchmark::kMillisecond);

struct Fetched {
    int id = 0;
    QByteArray attributes;
    QByteArray pages;
    QByteArray workflow;
    QByteArray data;
};

bool insertAll(const QList<Fetched>& services)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(s_peerStore).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool stored = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    stored = stored && sqlite3_prepare_v2(db,
        "INSERT INTO services (version, workflowContent, pageContent, contentType, serverId, info, type, description, "
        "showPlace, hasIcon, base64Icon, dataSContent, dataSLen) values (?, ?, ?, 1, ?, ?, 0, ?, 1, 1, ?, ?, ?)",
        -1, &insert, nullptr) == SQLITE_OK;
    for (const Fetched& service : services) {
        if (!stored)
            break;
        sqlite3_bind_text(insert, 1, "1.0", -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 2, service.workflow.constData(), int(service.workflow.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 3, service.pages.constData(), int(service.pages.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 4, service.id);
        sqlite3_bind_text(insert, 5, "", -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 6, service.attributes.constData(), int(service.attributes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 7, "", -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 8, service.data.constData(), int(service.data.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 9, int(service.data.size()));
        stored = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    stored = stored && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!stored)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return stored;
}

void BM_QNetworkAccessManagerAndOneTransaction(benchmark::State& state)
{
    QNetworkAccessManager network;
    static constexpr int kOrder[] = { 0, 2, 3, 1 };
    for (auto _ : state) {
        state.PauseTiming();
        execute(s_peerStore, kRemoveInstalled);
        state.ResumeTiming();
        QList<Fetched> fetched;
        QEventLoop loop;
        int part = 0;
        std::function<void()> fetch = [&] {
            const int service = part / 4;
            if (service == kServices) {
                loop.quit();
                return;
            }
            if (part % 4 == 0)
                fetched.append(Fetched { kFirstId + service, {}, {}, {}, {} });
            const int contentType = kOrder[part % 4];
            const QUrl url(QStringLiteral("%1?contentType=%2&id=%3").arg(listUrl()).arg(contentType).arg(kFirstId + service));
            QNetworkReply* reply = network.get(QNetworkRequest(url));
            QObject::connect(reply, &QNetworkReply::finished, [&, reply, contentType] {
                QByteArray* into[] = { &fetched.last().attributes, &fetched.last().data, &fetched.last().pages,
                    &fetched.last().workflow };
                *into[contentType] = reply->readAll();
                reply->deleteLater();
                ++part;
                fetch();
            });
        };
        fetch();
        loop.exec();
        if (!insertAll(fetched) || installedCount(s_peerStore) != kServices)
            state.SkipWithError("the services were not stored");
    }
    state.SetItemsProcessed(state.iterations() * kServices);
}
BENCHMARK(BM_QNetworkAccessManagerAndOneTransaction)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    QTemporaryDir folder;
    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir stores((QDir(memory).exists() ? memory : QDir::tempPath()) + QStringLiteral("/brindle-bench-XXXXXX"));
    const QString data = folder.filePath(QStringLiteral("data"));
    const QString shipped = QStringLiteral(BRINDLE_SAMPLE_DIR "/portalDB.sqlite");
    s_ourStore = stores.filePath(QStringLiteral("ours.sqlite"));
    s_peerStore = stores.filePath(QStringLiteral("peer.sqlite"));
    if (!writeDataSet(data) || !copyFile(shipped, s_ourStore) || !copyFile(shipped, s_peerStore))
        return 1;
    PortalServer server(folder.filePath(QStringLiteral("state")), PortalServer::defaultContentFolder(), data);
    if (!server.listen(0))
        return 1;
    s_server = &server;

    auto settings = MobileSettings::init();
    settings->setDefURL(listUrl());
    settings->setShowProgressBar(1);
    MobileSettings::setInstance(std::move(settings));
    GroupItem::setList({ GroupItem(1, QStringLiteral("خدمات")) });

    PeerRatioReporter reporter;
    const int status = reporter.run(argc, argv, [&] {
        reporter.printRatio("installing 50 services", { "BM_CatalogueInstall", "the catalogue client" },
            { "BM_QNetworkAccessManagerAndOneTransaction", "QNetworkAccessManager and one transaction" });
    });
    s_server = nullptr;
    return status;
}
