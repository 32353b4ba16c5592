// Reads and decodes the map's tiles away from the main thread. The loader
// keeps a few worker threads, each with a connection of its own to the tile
// file, and hands the requests out in turn, so that a screen of tiles decodes
// side by side; the map view asks through queued calls and hears each answer
// as a queued signal, so every answer reaches the map on the main thread. A
// tile the file lacks, or whose bytes are no picture, is answered with a null
// image.
//
// Decoded tiles are converted here to the format the map paints fastest.
// Tiles the map no longer keeps come back through recycle, and the workers
// decode the next tiles into their pixels instead of asking for new memory.
#pragma once

#include "platform/MBTilesSource.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>
#include <vector>

class MapTileWorker;

class MapTileLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxWorkers = 4;

    // Starts the threads; each opens the file at its first request.
    explicit MapTileLoader(const QString& tileFilePath, QObject* parent = nullptr);
    // Stops the threads after the tiles they are decoding; answers not yet
    // delivered are dropped.
    ~MapTileLoader() override;

    void requestTile(quint64 packedKey);
    // A decoded tile the map is done with, to decode another into.
    void recycle(QImage image);

signals:
    void tileLoaded(quint64 packedKey, const QImage& image);

private:
    struct Worker {
        std::unique_ptr<QThread> thread;
        MapTileWorker* worker = nullptr;
    };
    // The workers in turn.
    MapTileWorker* nextWorker();

    std::vector<Worker> m_workers;
    size_t m_next = 0;
};

// The loader's half on the worker thread.
class MapTileWorker : public QObject {
    Q_OBJECT
public:
    // Spare tiles a worker keeps to decode into.
    static constexpr size_t kMaxSpareTiles = 8;

    explicit MapTileWorker(const QString& tileFilePath) : m_path(tileFilePath) {}

    // Decodes the stored bytes of a tile into the map's paint format, into
    // the pixels of `buffer` when it has the size and format; null for bytes
    // that are no picture.
    // A tile that lets what lies under it show through anywhere decodes to
    // a format with an alpha channel; an opaque one never does.
    static QImage decodeTile(const QByteArray& bytes, QImage buffer = QImage());
    // Whether any pixel of a tile in the paint format is less than opaque.
    static bool isPartlyTransparent(const QImage& tile);

    // These run on the worker thread.
    void load(quint64 packedKey);
    void keepSpare(QImage image);

signals:
    void loaded(quint64 packedKey, const QImage& image);

private:
    QString m_path;
    std::unique_ptr<MBTilesSource> m_source;
    bool m_opened = false;
    std::vector<QImage> m_spares;
};
