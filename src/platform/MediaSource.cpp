#include "platform/MediaSource.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace {

// tcp and tls carry the four network protocols; httpproxy carries the tunnel
// (CONNECT) of an https stream through a proxy; crypto decrypts HLS segments.
constexpr const char* kNetworkProtocols = "http,https,tcp,tls,httpproxy,rtmp,rtmps,crypto";
constexpr const char* kFileProtocols = "file";

const QStringList& networkSchemes()
{
    static const QStringList schemes { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("rtmp"),
        QStringLiteral("rtmps") };
    return schemes;
}

// The scheme of a URL ("http" of "http://..."); null for a text with none.
QString schemeOf(const QString& text)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch match = scheme.match(text);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// The two folders media files may come from, as canonical paths; a folder
// that does not exist is left out.
QStringList allowedFolders(const PlatformPaths& paths)
{
    QStringList folders;
    for (const QString& folder : { paths.resourcesDir(),
             paths.documentsDir().isEmpty() ? QString() : QDir(paths.documentsDir()).filePath(QStringLiteral("Downloads")) }) {
        if (folder.isEmpty())
            continue;
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty())
            folders.append(canonical);
    }
    return folders;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

std::optional<MediaSource> MediaSource::resolve(const QString& nameOrUrl, const PlatformPaths& paths)
{
    const QString scheme = schemeOf(nameOrUrl);
    if (networkSchemes().contains(scheme))
        return network(nameOrUrl);
    if (scheme == QLatin1String("file"))
        return file(QUrl(nameOrUrl).toLocalFile(), paths);
    if (!scheme.isNull())
        return std::nullopt;
    if (nameOrUrl.startsWith(QLatin1Char('!'))) {
        const QString name = nameOrUrl.mid(1);
        const QString& documents = paths.documentsDir();
        if (!isPlainFileName(name) || documents.isEmpty())
            return std::nullopt;
        return file(QDir(documents).filePath(QStringLiteral("Downloads/") + name), paths);
    }
    if (isPlainFileName(nameOrUrl)) {
        const QString& resources = paths.resourcesDir();
        return resources.isEmpty() ? std::nullopt : file(QDir(resources).filePath(nameOrUrl), paths);
    }
    if (QDir::isAbsolutePath(nameOrUrl))
        return file(nameOrUrl, paths);
    return std::nullopt;
}

std::optional<MediaSource> MediaSource::network(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return std::nullopt;
    return MediaSource(Kind::Network, url.toUtf8());
}

// The file's real place decides, so neither ".." nor a link leads out of the two folders.
bool MediaSource::isWithin(const QString& path, const QStringList& folders)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    const QString canonical = info.canonicalFilePath();
    return std::any_of(folders.begin(), folders.end(),
        [&](const QString& folder) { return canonical.startsWith(folder + QLatin1Char('/')); });
}

std::optional<MediaSource> MediaSource::file(const QString& path, const PlatformPaths& paths)
{
    QStringList folders = allowedFolders(paths);
    if (!isWithin(path, folders))
        return std::nullopt;
    const QByteArray url = QByteArrayLiteral("file:") + QFile::encodeName(QFileInfo(path).canonicalFilePath());
    return MediaSource(Kind::File, url, std::move(folders));
}

bool MediaSource::allowsNestedFile(const QByteArray& pathOrFileUrl) const
{
    QByteArray path = pathOrFileUrl;
    if (path.startsWith("file:"))
        path.remove(0, 5);
    return m_kind == Kind::File && isWithin(QFile::decodeName(path), m_folders);
}

const char* MediaSource::protocolWhitelist() const
{
    return m_kind == Kind::Network ? kNetworkProtocols : kFileProtocols;
}
