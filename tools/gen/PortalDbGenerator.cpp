#include "PortalDbGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <stdexcept>

namespace {

// Column order is binding: the store reads services and groups by position.
constexpr const char* kSchema =
    "BEGIN;"
    "CREATE TABLE services (version TEXT, workflowContent TEXT, pageContent TEXT, dataContent TEXT, "
    "contentType INTEGER, serverId INTEGER, info TEXT, type INTEGER, description TEXT, showPlace INTEGER, "
    "base64Icon TEXT, dataSContent BLOB, dataSLen INTEGER, hasIcon INTEGER, "
    "id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL);"
    // Services are looked up, rewritten and deleted by their catalogue id; without
    // the index each lookup reads past every row's texts to reach the id.
    "CREATE INDEX servicesByServerId ON services (serverId);"
    "CREATE TABLE groups (id INTEGER, title TEXT, icon BLOB);"
    "CREATE TABLE settings (mobileNo TEXT, activate INTEGER);"
    "CREATE TABLE IF NOT EXISTS tobrinTable (name TEXT, value BLOB, id INTEGER PRIMARY KEY  AUTOINCREMENT  NOT "
    "NULL  UNIQUE );"
    "COMMIT;";

} // namespace

void generatePortalDb(const QString& outPath)
{
    QDir().mkpath(QFileInfo(outPath).absolutePath());
    if (QFileInfo::exists(outPath) && !QFile::remove(outPath))
        throw std::runtime_error(("cannot replace " + outPath).toStdString());
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(outPath);
    const int opened = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char* error = nullptr;
    const bool ok = opened == SQLITE_OK && sqlite3_exec(db, kSchema, nullptr, nullptr, &error) == SQLITE_OK;
    const std::string reason = error ? error : (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_free(error);
    sqlite3_close(db);
    if (!ok)
        throw std::runtime_error("cannot create " + outPath.toStdString() + ": " + reason);
}
