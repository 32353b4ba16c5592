#include "platform/MBTilesSource.h"

#include <QFile>
#include <QLocale>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

// The map's tile key holds 29 bits of column and of row (MapTileKey): a
// deeper level would hand the loader the wrong tiles.
constexpr int kDeepestZoom = 29;

std::optional<int> zoomNumber(const QString& text)
{
    const QByteArray digits = text.trimmed().toLatin1();
    int value = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    if (error != std::errc() || end != digits.constData() + digits.size() || value < 0 || value > kDeepestZoom)
        return std::nullopt;
    return value;
}

// Comma-separated decimal numbers; none unless there are at least `count`.
std::optional<QList<double>> numbers(const QString& text, qsizetype count)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < count)
        return std::nullopt;
    QList<double> values;
    for (const QString& part : parts) {
        bool ok = false;
        values.append(QLocale::c().toDouble(part.trimmed(), &ok));
        if (!ok)
            return std::nullopt;
    }
    return values;
}

} // namespace

std::unique_ptr<MBTilesSource> MBTilesSource::open(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    std::unique_ptr<MBTilesSource> source(new MBTilesSource);
    if (!source->prepare(path))
        return nullptr;
    source->readMetadata();
    return source;
}

MBTilesSource::~MBTilesSource()
{
    sqlite3_finalize(m_tileQuery);
    sqlite3_close(m_db);
}

bool MBTilesSource::prepare(const QString& path)
{
    m_path = path;
    const QByteArray file = QFile::encodeName(path);
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return false;
    // A file that is no SQLite store, or a store without the tile table, fails here.
    static const char kTileQuery[] = "SELECT tile_data FROM tiles WHERE zoom_level = ?1 AND tile_column = ?2 AND tile_row = ?3";
    return sqlite3_prepare_v2(m_db, kTileQuery, -1, &m_tileQuery, nullptr) == SQLITE_OK;
}

QString MBTilesSource::metadataValue(const char* name) const
{
    sqlite3_stmt* query = nullptr;
    QString value;
    if (sqlite3_prepare_v2(m_db, "SELECT value FROM metadata WHERE name = ?1", -1, &query, nullptr) == SQLITE_OK
        && sqlite3_bind_text(query, 1, name, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        value = QString::fromUtf8(text, sqlite3_column_bytes(query, 0));
    }
    sqlite3_finalize(query);
    return value;
}

void MBTilesSource::readMetadata()
{
    m_shortAttribution = metadataValue("attribution");
    if (m_shortAttribution.isEmpty())
        m_shortAttribution = metadataValue("name");
    std::optional<int> low = zoomNumber(metadataValue("minzoom"));
    std::optional<int> high = zoomNumber(metadataValue("maxzoom"));
    if (!low || !high) {
        // Both are optional in the format: the tiles themselves tell.
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT MIN(zoom_level), MAX(zoom_level) FROM tiles", -1, &query, nullptr) == SQLITE_OK
            && sqlite3_step(query) == SQLITE_ROW && sqlite3_column_type(query, 0) != SQLITE_NULL) {
            low = low ? low : std::optional<int>(sqlite3_column_int(query, 0));
            high = high ? high : std::optional<int>(sqlite3_column_int(query, 1));
        }
        sqlite3_finalize(query);
    }
    m_minZoom = std::clamp(low.value_or(0), 0, kDeepestZoom);
    m_maxZoom = std::clamp(high.value_or(m_minZoom), m_minZoom, kDeepestZoom);
    m_center = readCenter();
}

std::optional<MapCoordinate> MBTilesSource::readCenter() const
{
    // "center" is longitude, latitude, zoom; "bounds" left, bottom, right, top.
    if (const auto centre = numbers(metadataValue("center"), 2))
        return MapCoordinate { centre->at(1), centre->at(0) };
    if (const auto bounds = numbers(metadataValue("bounds"), 4))
        return MapCoordinate { (bounds->at(1) + bounds->at(3)) / 2, (bounds->at(0) + bounds->at(2)) / 2 };
    return std::nullopt;
}

QByteArray MBTilesSource::tileData(int zoom, int x, int y) const
{
    if (zoom < 0 || zoom > kDeepestZoom || x < 0 || y < 0 || x >= (1 << zoom) || y >= (1 << zoom))
        return {};
    sqlite3_reset(m_tileQuery);
    sqlite3_bind_int(m_tileQuery, 1, zoom);
    sqlite3_bind_int(m_tileQuery, 2, x);
    sqlite3_bind_int(m_tileQuery, 3, flippedRow(zoom, y));
    QByteArray bytes;
    if (sqlite3_step(m_tileQuery) == SQLITE_ROW) {
        const void* blob = sqlite3_column_blob(m_tileQuery, 0);
        const int size = sqlite3_column_bytes(m_tileQuery, 0);
        if (blob && size > 0)
            bytes = QByteArray(static_cast<const char*>(blob), size);
    }
    sqlite3_reset(m_tileQuery);
    return bytes;
}
