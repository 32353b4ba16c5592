// Writes the venue map file "m.bin": header, named colours, point groups,
// zoom levels with their tile grids, points with their details, and walkway
// lines, in the order and layout the map model reads them.
//
// Readable source (data/venuemap.json):
//   {"mapType": 0, "title": "...", "zoomSteps": 3, "centre": [x, y],
//    "centreIcon": true, "defaultPoint": 1, "doorsIcon": true,
//    "extent": ["51.676", "32.661", "51.680", "32.654"],   (base lon, base lat, end lon, end lat)
//    "colours": [["lblPoints", "#2E7D32"], ...],
//    "groups": [{"number": 1, "title": "...", "steps": [1, 2, 3]}, ...],       (no "steps": no step)
//    "zooms": [{"description": "...", "step": 1, "start": [x, y], "size": [w, h],
//               "end": [x, y], "grid": [rows, columns]}, ...],               (grid cells row by row)
//    "points": [{"id": 1, "type": 2, "at": [x, y], "group": 1, "title": "...",
//                "phone": "", "website": "", "description": ""}, ...],        (type 3: no details)
//    "lines": [{"from": 1, "to": 2, "weight": 5, "type": 3, "description": ""}, ...]}
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct VenueMapGroup {
    qint32 number = 0;
    QString title;
    std::optional<QList<qint32>> steps;
};

struct VenueMapZoom {
    QString description;
    qint32 step = 0;
    qint32 startX = 0, startY = 0;
    qint32 width = 0, height = 0;
    qint32 endX = 0, endY = 0;
    qint32 rows = 0, columns = 0;
    // (row, column) of each cell, row by row; written only when rows and columns are both above 0.
    QList<QPair<qint32, qint32>> cells;
};

struct VenueMapPoint {
    qint32 id = 0;
    qint32 type = 2;
    qint32 x = 0, y = 0;
    qint32 group = 0;
    QString title, phone, website, description;
};

struct VenueMapLine {
    qint32 from = 0, to = 0;
    qint32 weight = 0;
    qint32 type = 0;
    QString description;
};

struct VenueMapSource {
    qint32 mapType = 0;
    QString title;
    qint32 zoomSteps = 0;
    qint32 centreX = 0, centreY = 0;
    bool centreIcon = false;
    qint32 defaultPoint = 0;
    bool doorsIcon = false;
    QString baseLongitude = QStringLiteral("0"), baseLatitude = QStringLiteral("0");
    QString endLongitude = QStringLiteral("0"), endLatitude = QStringLiteral("0");
    // Keys are written as given (spaces and "^" included).
    QList<QPair<QString, qint32>> colours;
    QList<VenueMapGroup> groups;
    QList<VenueMapZoom> zooms;
    QList<VenueMapPoint> points;
    QList<VenueMapLine> lines;
};

QByteArray buildVenueMap(const VenueMapSource& source);
// Throws std::runtime_error naming what is wrong with the source.
VenueMapSource venueMapFromJson(const QJsonObject& json);
// data/venuemap.json becomes <out>/m.bin.
void generateVenueMap(const QString& dataDir, const QString& outDir);
