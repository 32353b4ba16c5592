// A fresh resources folder and Documents folder for one test, with the
// shipped store made by the same generator as the sample set. Every piece of
// class-level state that the store and the options record keep is reset on
// both ends, so tests never see each other's store.
#pragma once

#include "foundation/DatabaseHelper.h"
#include "foundation/GroupItem.h"
#include "foundation/HomeScreenHook.h"
#include "foundation/MobileSettings.h"
#include "gen/PortalDbGenerator.h"
#include "platform/AlertView.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

class StoreTestFolder {
public:
    StoreTestFolder()
    {
        QDir(root.path()).mkpath("res");
        QDir(root.path()).mkpath("docs");
        PlatformPaths::instance().setResourcesDir(resources());
        PlatformPaths::instance().setDocumentsDir(documents());
        generatePortalDb(shippedStore());
        resetState();
    }
    ~StoreTestFolder()
    {
        resetState();
        PlatformPaths::instance().reset();
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }

    QString resources() const { return root.filePath("res"); }
    QString documents() const { return root.filePath("docs"); }
    QString shippedStore() const { return root.filePath("res/portalDB.sqlite"); }
    QString workingStore() const { return root.filePath("docs/portalDB.sqlite"); }

    void writeResource(const QString& fileName, const QByteArray& bytes) const
    {
        QFile file(QDir(resources()).filePath(fileName));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }

    // Runs SQL on the working store directly (copying it first when needed);
    // for setting up states the operations cannot make.
    bool execOnWorkingStore(const char* sql) const
    {
        DatabaseHelper::ensureWorkingStore();
        sqlite3* db = nullptr;
        const QByteArray path = QFile::encodeName(workingStore());
        bool ok = sqlite3_open(path.constData(), &db) == SQLITE_OK
            && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

    int countRows(const char* sql) const
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        int count = -1;
        const QByteArray path = QFile::encodeName(workingStore());
        if (sqlite3_open(path.constData(), &db) == SQLITE_OK && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return count;
    }

private:
    static void resetState()
    {
        DatabaseHelper::setStorePath(QString());
        DatabaseHelper::setSeedList(nullptr);
        MobileSettings::resetInstance();
        MobileSettings::setDebugMobileNo(MobileSettings::kDefaultDebugMobileNo);
        MobileSettings::setSMS_MESSAGE(QStringLiteral(""));
        GroupItem::reset();
        HomeScreenHook::setRefreshGroupItemsButtons(nullptr);
    }

    QTemporaryDir root;
};
