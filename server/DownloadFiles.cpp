#include "server/DownloadFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QUrl>

namespace {

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

QHttpServerResponse DownloadFiles::answer(const QString& name, const QHttpServerRequest& request) const
{
    using Status = QHttpServerResponse::StatusCode;
    if (request.method() != QHttpServerRequest::Method::Get) {
        QHttpServerResponse refused(QByteArrayLiteral("text/plain"), QByteArrayLiteral("GET only"), Status::MethodNotAllowed);
        refused.setHeader(QByteArrayLiteral("Allow"), QByteArrayLiteral("GET"));
        return refused;
    }
    const QString plain = QUrl::fromPercentEncoding(name.toUtf8());
    const QFileInfo file(QDir(m_folder).filePath(plain));
    if (!isPlainName(plain) || !file.isFile() || file.canonicalPath() != QFileInfo(m_folder).canonicalFilePath())
        return QHttpServerResponse(QByteArrayLiteral("text/plain"), QByteArrayLiteral("not found"), Status::NotFound);
    return QHttpServerResponse::fromFile(file.filePath());
}
