#include "JsonSource.h"

#include <QFile>
#include <QJsonParseError>
#include <stdexcept>

QJsonDocument readJsonSource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error((path + ": " + error.errorString() + " at offset "
                                  + QString::number(error.offset)).toStdString());
    return document;
}
