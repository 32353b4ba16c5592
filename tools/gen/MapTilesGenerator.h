// Draws the sample city's map tiles and writes them as an MBTiles file: for
// each zoom level, the 256-pixel tiles over that level's covered area,
// painted with QPainter from a plain description of the city (land, built-up
// area, parks and squares, the river, bridges, streets, a grid of lanes between blocks,
// and labels) on the Web Mercator plane.
//
// Readable source (data/maptiles.json):
//   {"file": "isfahan.mbtiles", "name": "...", "attribution": "...", "center": [lon, lat, zoom],
//    "coverage": [{"zooms": [first, last], "area": [west, south, east, north]}, ...],
//    "land": "#rrggbb",
//    "urban": {"colour": "#..", "area": [[lon, lat], ...]},
//    "lanes": {"colour": "#..", "width": metres, "minZoom": z, "spacing": degrees, "area": [w, s, e, n]},
//    "areas": [{"colour": "#..", "area": [[lon, lat], ...]}, ...],              (parks, squares, buildings, pools)
//    "river": {"colour": "#..", "width": metres, "line": [[lon, lat], ...]},
//    "bridges": [{"width": metres, "line": [[lon, lat], [lon, lat]]}, ...],
//    "streets": [{"width": metres, "minZoom": z, "line": [[lon, lat], ...]}, ...],
//    "labels": [{"text": "...", "at": [lon, lat], "minZoom": z, "maxZoom": z, "size": pixels, "angle": degrees}, ...]}
//
// Text is drawn in the first installed Persian face, so the generator runs
// with a GUI application (the offscreen platform serves).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <tuple>

// One tile's place: zoom level, column, and row counted from the north.
struct MapTileAddress {
    int zoom = 0;
    int x = 0;
    int y = 0;
    bool operator<(const MapTileAddress& other) const
    {
        return std::tie(zoom, x, y) < std::tie(other.zoom, other.x, other.y);
    }
};

// Writes an MBTiles store: the metadata pairs, then each tile's bytes under
// its TMS row. Replaces the file; throws std::runtime_error on failure.
void writeMBTiles(const QString& path, const QMap<QString, QString>& metadata, const QMap<MapTileAddress, QByteArray>& tiles);

// The tiles of the city that the coverage asks for, as PNG bytes.
QMap<MapTileAddress, QByteArray> drawCityTiles(const QJsonObject& city);
// One tile of the city.
QImage drawCityTile(const QJsonObject& city, const MapTileAddress& address);

// data/maptiles.json becomes <out>/<file>.
void generateMapTiles(const QString& dataDir, const QString& outDir);
