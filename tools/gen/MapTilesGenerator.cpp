#include "MapTilesGenerator.h"

#include "JsonSource.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <sqlite3.h>

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kTileSize = 256;
constexpr double kEarthRadius = 6378137.0;

[[noreturn]] void fail(const QString& what)
{
    throw std::runtime_error(what.toStdString());
}

// Web Mercator, in pixels of the whole world at a zoom level.
QPointF worldPixel(double longitude, double latitude, int zoom)
{
    const double size = kTileSize * std::exp2(zoom);
    const double phi = latitude * M_PI / 180.0;
    return QPointF((longitude + 180.0) / 360.0 * size, (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / M_PI) / 2.0 * size);
}

QPointF tileColumnRow(double longitude, double latitude, int zoom)
{
    return worldPixel(longitude, latitude, zoom) / kTileSize;
}

// Ground metres per pixel at a latitude.
double metresPerPixel(double latitude, int zoom)
{
    return std::cos(latitude * M_PI / 180.0) * 2 * M_PI * kEarthRadius / (kTileSize * std::exp2(zoom));
}

QColor colourOf(const QJsonValue& value)
{
    const QColor colour = QColor::fromString(value.toString());
    if (!colour.isValid())
        fail(QStringLiteral("maptiles.json: not a colour: ") + value.toString());
    return colour;
}

// Draws one tile: every shape of the city in the tile's pixels.
class TilePainter {
public:
    TilePainter(const QJsonObject& city, const MapTileAddress& address, QImage& image)
        : m_city(city)
        , m_zoom(address.zoom)
        , m_origin(double(address.x) * kTileSize, double(address.y) * kTileSize)
        , m_painter(&image)
    {
        const QJsonArray centre = city.value("center").toArray();
        m_metresPerPixel = metresPerPixel(centre.at(1).toDouble(), m_zoom);
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
    }

    void paint()
    {
        m_painter.fillRect(QRect(0, 0, kTileSize, kTileSize), colourOf(m_city.value("land")));
        const QJsonObject urban = m_city.value("urban").toObject();
        fillArea(urban.value("area"), colourOf(urban.value("colour")));
        paintLanes();
        for (const QJsonValue& area : m_city.value("areas").toArray())
            fillArea(area.toObject().value("area"), colourOf(area.toObject().value("colour")));
        const QJsonObject river = m_city.value("river").toObject();
        strokeLine(river.value("line"), river.value("width").toDouble(), colourOf(river.value("colour")), QColor());
        for (const QJsonValue& bridge : m_city.value("bridges").toArray())
            strokeLine(bridge.toObject().value("line"), bridge.toObject().value("width").toDouble(), QColor(0xD8, 0xC4, 0x9C),
                QColor(0x8A, 0x6E, 0x4A));
        for (const QJsonValue& street : m_city.value("streets").toArray()) {
            const QJsonObject object = street.toObject();
            if (m_zoom >= object.value("minZoom").toInt())
                strokeLine(object.value("line"), object.value("width").toDouble(), QColor(0xFF, 0xFF, 0xFF), QColor(0xC9, 0xB8, 0xA0));
        }
        for (const QJsonValue& label : m_city.value("labels").toArray())
            paintLabel(label.toObject());
    }

private:
    QPointF pixel(const QJsonValue& lonLat) const
    {
        const QJsonArray pair = lonLat.toArray();
        return worldPixel(pair.at(0).toDouble(), pair.at(1).toDouble(), m_zoom) - m_origin;
    }

    QPolygonF polygon(const QJsonValue& points) const
    {
        QPolygonF shape;
        for (const QJsonValue& point : points.toArray())
            shape.append(pixel(point));
        return shape;
    }

    double widthInPixels(double metres) const
    {
        return std::max(1.0, metres / m_metresPerPixel);
    }

    void fillArea(const QJsonValue& points, const QColor& colour)
    {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(colour);
        m_painter.drawPolygon(polygon(points));
    }

    // A line of the given width, over a casing a little wider when one is given.
    void strokeLine(const QJsonValue& points, double metres, const QColor& colour, const QColor& casing)
    {
        const QPolygonF line = polygon(points);
        const double width = widthInPixels(metres);
        m_painter.setBrush(Qt::NoBrush);
        if (casing.isValid() && width > 2) {
            m_painter.setPen(QPen(casing, width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            m_painter.drawPolyline(line);
        }
        m_painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_painter.drawPolyline(line);
    }

    // The lanes between the blocks: a grid over the built-up area.
    void paintLanes()
    {
        const QJsonObject lanes = m_city.value("lanes").toObject();
        if (m_zoom < lanes.value("minZoom").toInt())
            return;
        const QJsonArray area = lanes.value("area").toArray();
        const double west = area.at(0).toDouble(), south = area.at(1).toDouble();
        const double east = area.at(2).toDouble(), north = area.at(3).toDouble();
        const double spacing = lanes.value("spacing").toDouble();
        if (spacing <= 0)
            fail(QStringLiteral("maptiles.json: the lanes need a spacing"));
        m_painter.setPen(QPen(colourOf(lanes.value("colour")), widthInPixels(lanes.value("width").toDouble())));
        for (double longitude = west; longitude <= east; longitude += spacing)
            m_painter.drawLine(worldPixel(longitude, south, m_zoom) - m_origin, worldPixel(longitude, north, m_zoom) - m_origin);
        for (double latitude = south; latitude <= north; latitude += spacing * 0.85)
            m_painter.drawLine(worldPixel(west, latitude, m_zoom) - m_origin, worldPixel(east, latitude, m_zoom) - m_origin);
    }

    // Dark text on a light halo, turned by the label's angle about its place.
    void paintLabel(const QJsonObject& label)
    {
        if (m_zoom < label.value("minZoom").toInt() || m_zoom > label.value("maxZoom").toInt(99))
            return;
        QFont font(labelFamily());
        font.setPixelSize(label.value("size").toInt(13));
        QPainterPath text;
        text.addText(0, 0, font, label.value("text").toString());
        const QRectF box = text.boundingRect();
        m_painter.save();
        m_painter.translate(pixel(label.value("at")));
        m_painter.rotate(label.value("angle").toDouble());
        m_painter.translate(-box.center());
        m_painter.setPen(QPen(QColor(255, 255, 255, 220), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(text);
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(QColor(0x3A, 0x32, 0x2A));
        m_painter.drawPath(text);
        m_painter.restore();
    }

    static QString labelFamily()
    {
        static const QString family = [] {
            const QStringList families = QFontDatabase::families();
            for (const char* name : { "Noto Sans Arabic", "Noto Naskh Arabic", "Vazirmatn", "DejaVu Sans" }) {
                if (families.contains(QLatin1String(name)))
                    return QString::fromLatin1(name);
            }
            return QString();
        }();
        return family;
    }

    const QJsonObject& m_city;
    int m_zoom;
    QPointF m_origin;
    QPainter m_painter;
    double m_metresPerPixel = 1;
};

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", 9))
        fail(QStringLiteral("cannot write a map tile as PNG"));
    return bytes;
}

void execute(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("MBTiles: " + reason);
    }
}

// A prepared statement that is finalised whatever happens.
struct Statement {
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &handle, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("MBTiles: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(handle); }
    void run(sqlite3* db)
    {
        if (sqlite3_step(handle) != SQLITE_DONE)
            throw std::runtime_error(std::string("MBTiles: ") + sqlite3_errmsg(db));
        sqlite3_reset(handle);
    }
    sqlite3_stmt* handle = nullptr;
};

} // namespace

void writeMBTiles(const QString& path, const QMap<QString, QString>& metadata, const QMap<MapTileAddress, QByteArray>& tiles)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (QFileInfo::exists(path) && !QFile::remove(path))
        fail(QStringLiteral("cannot replace ") + path);
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        fail(QStringLiteral("cannot create ") + path);
    }
    try {
        execute(db, "BEGIN;"
                    "CREATE TABLE metadata (name TEXT, value TEXT);"
                    "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB);"
                    "CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row);");
        {
            Statement insert(db, "INSERT INTO metadata (name, value) VALUES (?1, ?2)");
            for (auto it = metadata.cbegin(); it != metadata.cend(); ++it) {
                const QByteArray key = it.key().toUtf8();
                const QByteArray value = it.value().toUtf8();
                sqlite3_bind_text(insert.handle, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(insert.handle, 2, value.constData(), int(value.size()), SQLITE_TRANSIENT);
                insert.run(db);
            }
        }
        {
            Statement insert(db, "INSERT INTO tiles (zoom_level, tile_column, tile_row, tile_data) VALUES (?1, ?2, ?3, ?4)");
            for (auto it = tiles.cbegin(); it != tiles.cend(); ++it) {
                const MapTileAddress& address = it.key();
                sqlite3_bind_int(insert.handle, 1, address.zoom);
                sqlite3_bind_int(insert.handle, 2, address.x);
                sqlite3_bind_int(insert.handle, 3, (1 << address.zoom) - 1 - address.y);
                sqlite3_bind_blob(insert.handle, 4, it.value().constData(), int(it.value().size()), SQLITE_TRANSIENT);
                insert.run(db);
            }
        }
        execute(db, "COMMIT;");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

QImage drawCityTile(const QJsonObject& city, const MapTileAddress& address)
{
    QImage image(kTileSize, kTileSize, QImage::Format_RGB32);
    TilePainter(city, address, image).paint();
    return image;
}

QMap<MapTileAddress, QByteArray> drawCityTiles(const QJsonObject& city)
{
    QMap<MapTileAddress, QByteArray> tiles;
    for (const QJsonValue& entry : city.value("coverage").toArray()) {
        const QJsonObject coverage = entry.toObject();
        const QJsonArray zooms = coverage.value("zooms").toArray();
        const QJsonArray area = coverage.value("area").toArray();
        for (int zoom = zooms.at(0).toInt(); zoom <= zooms.at(1).toInt(); ++zoom) {
            const QPointF northWest = tileColumnRow(area.at(0).toDouble(), area.at(3).toDouble(), zoom);
            const QPointF southEast = tileColumnRow(area.at(2).toDouble(), area.at(1).toDouble(), zoom);
            for (int y = int(northWest.y()); y <= int(southEast.y()); ++y) {
                for (int x = int(northWest.x()); x <= int(southEast.x()); ++x) {
                    const MapTileAddress address { zoom, x, y };
                    if (!tiles.contains(address))
                        tiles.insert(address, pngBytes(drawCityTile(city, address)));
                }
            }
        }
    }
    return tiles;
}

void generateMapTiles(const QString& dataDir, const QString& outDir)
{
    const QJsonObject city = readJsonSource(dataDir + "/maptiles.json").object();
    const QString file = city.value("file").toString();
    if (file.isEmpty() || file.contains(QLatin1Char('/')))
        fail(QStringLiteral("maptiles.json: \"file\" must be a plain file name"));
    const QJsonArray centre = city.value("center").toArray();
    int lowest = 99, highest = 0;
    double west = 180, south = 90, east = -180, north = -90;
    for (const QJsonValue& entry : city.value("coverage").toArray()) {
        const QJsonArray zooms = entry.toObject().value("zooms").toArray();
        lowest = std::min(lowest, zooms.at(0).toInt());
        highest = std::max(highest, zooms.at(1).toInt());
        const QJsonArray area = entry.toObject().value("area").toArray();
        west = std::min(west, area.at(0).toDouble());
        south = std::min(south, area.at(1).toDouble());
        east = std::max(east, area.at(2).toDouble());
        north = std::max(north, area.at(3).toDouble());
    }
    const QMap<QString, QString> metadata {
        { QStringLiteral("name"), city.value("name").toString() },
        { QStringLiteral("attribution"), city.value("attribution").toString() },
        { QStringLiteral("format"), QStringLiteral("png") },
        { QStringLiteral("type"), QStringLiteral("baselayer") },
        { QStringLiteral("version"), QStringLiteral("1.0") },
        { QStringLiteral("minzoom"), QString::number(lowest) },
        { QStringLiteral("maxzoom"), QString::number(highest) },
        { QStringLiteral("bounds"), QStringLiteral("%1,%2,%3,%4").arg(west, 0, 'f', 6).arg(south, 0, 'f', 6).arg(east, 0, 'f', 6).arg(north, 0, 'f', 6) },
        { QStringLiteral("center"), QStringLiteral("%1,%2,%3").arg(centre.at(0).toDouble(), 0, 'f', 6).arg(centre.at(1).toDouble(), 0, 'f', 6).arg(centre.at(2).toInt()) },
    };
    writeMBTiles(outDir + QLatin1Char('/') + file, metadata, drawCityTiles(city));
}
