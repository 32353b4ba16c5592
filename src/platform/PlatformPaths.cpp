#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFileInfo>

PlatformPaths& PlatformPaths::instance()
{
    static PlatformPaths paths;
    return paths;
}

QString PlatformPaths::pathForResource(const QString& name, const QString& type) const
{
    if (m_resourcesDir.isEmpty() || name.isEmpty())
        return {};
    const QString fileName = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    // The bundle is one flat folder: a name never walks out of it.
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName.contains(QLatin1String("..")))
        return {};
    const QString path = QDir(m_resourcesDir).filePath(fileName);
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return path;
}

void PlatformPaths::reset()
{
    m_resourcesDir.clear();
    m_documentsDir.clear();
}
