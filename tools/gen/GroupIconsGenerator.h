// The group buttons of the sample set, "i<id>.png": one picture per group of
// data/settings.json, each a tile in one of the city's colours (the turquoise,
// lapis, saffron and terracotta of its domes and tiles) with a pictogram of
// its own and the group's title written beneath it, in the app font when the
// build has derived it into the output folder. Every title is written in one
// size, in at most two lines. Drawn at twice the button's size so that a
// tablet's larger buttons stay sharp. Needs a QGuiApplication.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QString>

// The family the titles are drawn in: the app font of `folder` (the shipped
// files' folder) when it has it, else Noto. The generator and the sample
// server, which draws the groups it hands out, both take it from here, so
// that a served picture is the shipped one.
QString groupTitleFontFamily(const QString& folder);
// The picture of the group at `position` of the groups list.
QImage groupIcon(int position, const QString& title, const QString& fontFamily);
// The same picture as PNG bytes (the sample server hands out the groups it adds so).
QByteArray groupIconPng(int position, const QString& title, const QString& fontFamily);
// Writes "i<id>.png" for every group; the titles are drawn in `fontFamily`.
void generateGroupIcons(const QJsonArray& groups, const QString& fontFamily, const QString& outDir);
