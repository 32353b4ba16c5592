// The seed service list "d.bin" from its readable source (data/services.json):
// a count, then per built-in service its id, group, content type, title, type,
// info, data path, pages, workflow, version and icon flag.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Throws std::runtime_error when "services" is missing or an entry is malformed.
QByteArray buildServicesBin(const QJsonObject& source);
void generateServicesBin(const QJsonObject& source, const QString& outPath);
