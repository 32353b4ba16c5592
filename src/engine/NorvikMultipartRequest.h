#pragma once
// A multipart upload that this system does not perform; nothing creates it.

#include "engine/NorvikRequestReceiver.h"

#include <QHash>
#include <QString>

class NorvikMultipartRequest {
public:
    NorvikMultipartRequest(NorvikRequestReceiver* responseReceiver, const QHash<QString, QString>& params,
        const QString& fileFieldName, const QString& filePath, const QString& url)
        : m_responseReceiver(responseReceiver), m_params(params), m_fileFieldName(fileFieldName)
        , m_filePath(filePath), m_url(url) {}

    void start() {}
    void run() {}
    void sendRequest() {}
    NorvikRequestReceiver* responseReceiver() const { return nullptr; }

private:
    NorvikRequestReceiver* m_responseReceiver = nullptr;
    QHash<QString, QString> m_params;
    QString m_fileFieldName;
    QString m_filePath;
    QString m_url;
};
