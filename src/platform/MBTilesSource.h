// An offline tile set in one MBTiles file: an SQLite store with a "tiles"
// table of PNG, JPEG or WebP images by zoom level, column and row, and a "metadata"
// table of names and values. The file is opened read-only and every tile is
// read with bound parameters.
//
// MBTiles counts rows from the south (TMS); the map counts them from the
// north, as the rest of the web does, so tileData takes the map's row and
// flips it.
//
// One source is one connection: use it from one thread at a time. The map
// view reads metadata through its own source and lets its tile loader open
// another on the loader's thread.
#pragma once

#include "platform/MapCoordinate.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

class MBTilesSource {
public:
    // Null when the file cannot be opened or is not an MBTiles store.
    static std::unique_ptr<MBTilesSource> open(const QString& path);
    ~MBTilesSource();
    MBTilesSource(const MBTilesSource&) = delete;
    MBTilesSource& operator=(const MBTilesSource&) = delete;

    const QString& path() const { return m_path; }
    int minZoom() const { return m_minZoom; }
    int maxZoom() const { return m_maxZoom; }
    // The store's "attribution", else its "name"; empty when it has neither.
    const QString& shortAttribution() const { return m_shortAttribution; }
    // The store's "center", else the middle of its "bounds"; none without either.
    const std::optional<MapCoordinate>& center() const { return m_center; }

    // The stored image bytes of the tile at (zoom, x, y), y counted from the
    // north; empty when the store has no such tile.
    QByteArray tileData(int zoom, int x, int y) const;

    // The TMS row of the map's row y at a zoom level (and back: it is its own inverse).
    static int flippedRow(int zoom, int y) { return (1 << zoom) - 1 - y; }

private:
    MBTilesSource() = default;
    bool prepare(const QString& path);
    void readMetadata();
    QString metadataValue(const char* name) const;
    std::optional<MapCoordinate> readCenter() const;

    QString m_path;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_tileQuery = nullptr;
    int m_minZoom = 0;
    int m_maxZoom = 0;
    QString m_shortAttribution;
    std::optional<MapCoordinate> m_center;
};
