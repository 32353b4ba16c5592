#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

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

bool PlatformPaths::makeDocumentsDir(const QString& path)
{
    const QFileInfo folder(QDir::cleanPath(path));
    if (folder.isDir())
        return true;
    if (!QDir().mkpath(folder.absolutePath()))
        return false;
    // Made with its mode at once: there is no moment at which others can look in.
    const QByteArray name = QFile::encodeName(folder.absoluteFilePath());
    if (::mkdir(name.constData(), S_IRWXU) == 0)
        return true;
    return errno == EEXIST && QFileInfo(folder.absoluteFilePath()).isDir();
}

void PlatformPaths::reset()
{
    m_resourcesDir.clear();
    m_documentsDir.clear();
}
