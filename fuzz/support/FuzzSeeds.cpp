#include "support/FuzzSeeds.h"

#include <QDir>
#include <QFile>

QByteArray FuzzSeeds::sampleFile(const QString& name) const
{
    QFile file(QDir(m_sampleDir).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList FuzzSeeds::sampleFiles(const QString& pattern) const
{
    return QDir(m_sampleDir).entryList({ pattern }, QDir::Files, QDir::Name);
}

bool FuzzSeeds::writeTo(const QString& folder) const
{
    if (!QDir().mkpath(folder))
        return false;
    for (const auto& [name, bytes] : m_seeds) {
        // Seed names are the target's own; a name never leaves the folder.
        QString fileName = name;
        fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
        QFile file(QDir(folder).filePath(fileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}
