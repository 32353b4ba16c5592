// The files that services download with "downloadWebAddress": GET
// "/Downloads/<name>" answers the file of that name in the server's files
// folder. Only a plain name of a regular file in that very folder is served;
// every other name is not found.
#pragma once

#include <QString>

class QHttpServerRequest;
class QHttpServerResponse;

class DownloadFiles {
public:
    explicit DownloadFiles(const QString& folder) : m_folder(folder) {}

    QHttpServerResponse answer(const QString& name, const QHttpServerRequest& request) const;

private:
    QString m_folder;
};
