// The pictures of the portal shell in the sample set: the fixed groups' buttons
// "ie.png" and "iu.png" (the groups' own are GroupIconsGenerator's),
// the service icons "<id>.bon" (one per service of data/services.json, and
// "0.bon", "200.bon", "300.bon" for the update group), the list rows, the
// shelf board, the toolbars, the backgrounds and the home screen's emblem.
// Plain drawn shapes in the theme's colours.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The icon of the service at that position of the services list (the sample
// server hands out the same pictures for the services it adds).
QByteArray serviceIconPng(int position);
void generatePortalImages(const QJsonObject& settings, const QJsonObject& services, const QString& outDir);
