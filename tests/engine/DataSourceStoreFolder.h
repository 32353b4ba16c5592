// A temporary folder holding a real store (made by the same generator as the
// shipped one) and a resources folder for shipped definition files; the
// store's path is pointed at it for the test's lifetime.
#pragma once

#include "foundation/DatabaseHelper.h"
#include "gen/PortalDbGenerator.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class DataSourceStoreFolder {
public:
    DataSourceStoreFolder()
    {
        QDir(root.path()).mkpath("res");
        generatePortalDb(storePath());
        DatabaseHelper::setStorePath(storePath());
        PlatformPaths::instance().setResourcesDir(resources());
    }
    ~DataSourceStoreFolder()
    {
        DatabaseHelper::setStorePath(QString());
        PlatformPaths::instance().reset();
    }
    DataSourceStoreFolder(const DataSourceStoreFolder&) = delete;
    DataSourceStoreFolder& operator=(const DataSourceStoreFolder&) = delete;

    QString storePath() const { return root.filePath("portalDB.sqlite"); }
    QString resources() const { return root.filePath("res"); }

    void writeResource(const QString& fileName, const QByteArray& bytes) const
    {
        QFile file(QDir(resources()).filePath(fileName));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

private:
    QTemporaryDir root;
};
