// The named colours of the venue map file, looked up by key in file order.
// The map's parts take their colours from seven keys ("lblZarih" for the
// centre, "lblPoints" and "lblDoor" for points, three for the kinds of
// walkway line, "lblLinePoint"); a key the file lacks answers magenta.
#pragma once

#include "pages/ColorItem.h"

#include <QList>
#include <QString>

class IOReader;

class ColorManager {
public:
    static constexpr int32_t kMissingColor = 0xFF00FF;

    // The colour count, then each key and colour. Keys lose surrounding white
    // space and every "^". Raises DataScanException when the bytes end first.
    void load(IOReader& reader);

    const QList<ColorItem>& lstColorItems() const { return m_lstColorItems; }
    // The colour of the first item whose key is exactly `key`.
    int32_t getColor(const QString& key) const;

    // Each answers its key's colour and keeps it in its own field.
    int32_t getZarihColor() { return colorZarih = getColor(QStringLiteral("lblZarih")); }
    int32_t getPointColor() { return colorPoint = getColor(QStringLiteral("lblPoints")); }
    int32_t getDoorPointColor() { return colorDoorPoint = getColor(QStringLiteral("lblDoor")); }
    int32_t getMaleLineColor() { return colorMaleLine = getColor(QStringLiteral("lblMaleLine")); }
    int32_t getFeMaleLineColor() { return colorFeMaleLine = getColor(QStringLiteral("lblFeMaleLine")); }
    int32_t getPublicLineColor() { return colorPublicLine = getColor(QStringLiteral("lblPublicLine")); }
    int32_t getLinePointColor() { return colorLinePoint = getColor(QStringLiteral("lblLinePoint")); }

    int32_t colorZarih = 0;
    int32_t colorPoint = 0;
    int32_t colorDoorPoint = 0;
    int32_t colorMaleLine = 0;
    int32_t colorFeMaleLine = 0;
    int32_t colorPublicLine = 0;
    int32_t colorLinePoint = 0;
    int32_t bGColor = 0;

private:
    QList<ColorItem> m_lstColorItems;
};
