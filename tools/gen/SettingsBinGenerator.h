// The options file "s1.bin" from its readable source (data/settings.json):
// every field in file order, the group, theme and menu blocks included.
// Colours are written "#RRGGBB" in the source.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// Where each named field starts in the produced bytes, in file order; tests
// cut a file short at a chosen field with it.
using FieldOffsets = QList<QPair<QString, qsizetype>>;

// Throws std::runtime_error when a value has the wrong kind.
QByteArray buildSettingsBin(const QJsonObject& source, FieldOffsets* offsets = nullptr);
void generateSettingsBin(const QJsonObject& source, const QString& outPath);

// The blocks on their own, for fixtures of the block readers.
QByteArray buildGroupBlock(const QJsonArray& groups);
QByteArray buildThemeBlock(const QJsonValue& theme, const QJsonValue& oldTheme);
QByteArray buildMenuBlock(const QJsonObject& menu);
