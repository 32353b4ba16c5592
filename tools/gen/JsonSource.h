// The readable sources in data/ are JSON documents; this reads one or explains why not.
#pragma once

#include <QJsonDocument>
#include <QString>

// Throws std::runtime_error naming the file when it is missing or not valid JSON.
QJsonDocument readJsonSource(const QString& path);
