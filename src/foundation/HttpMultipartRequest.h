// An older multipart upload; nothing in the system creates it and it sends nothing.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

class HttpMultipartRequest {
public:
    HttpMultipartRequest(const QString&, const QHash<QString, QString>&, const QString&, const QString&,
                         const QString&, const QByteArray&) {}
    QByteArray* send() { return nullptr; }
};
