// Reads and decodes the map's tiles away from the main thread. The loader
// lives on a thread of its own with a connection of its own to the tile
// file; the map view asks it for tiles through queued calls and hears each
// answer as a queued signal, so every answer reaches the map on the main
// thread. A tile the file lacks, or whose bytes are no picture, is answered
// with a null image.
//
// Decoded tiles are converted here to the format the map paints fastest.
#pragma once

#include "platform/MBTilesSource.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

class MapTileWorker;

class MapTileLoader : public QObject {
    Q_OBJECT
public:
    // Starts the thread; the file is opened there at the first request.
    explicit MapTileLoader(const QString& tileFilePath, QObject* parent = nullptr);
    // Stops the thread after the tile it is decoding; answers not yet
    // delivered are dropped.
    ~MapTileLoader() override;

    void requestTile(quint64 packedKey);

signals:
    void tileLoaded(quint64 packedKey, const QImage& image);

private:
    QThread m_thread;
    MapTileWorker* m_worker = nullptr;
};

// The loader's half on the worker thread.
class MapTileWorker : public QObject {
    Q_OBJECT
public:
    explicit MapTileWorker(const QString& tileFilePath) : m_path(tileFilePath) {}

    // Decodes the stored bytes of a tile into the map's paint format; null
    // for bytes that are no picture.
    static QImage decodeTile(const QByteArray& bytes);

    // Runs on the worker thread.
    void load(quint64 packedKey);

signals:
    void loaded(quint64 packedKey, const QImage& image);

private:
    QString m_path;
    std::unique_ptr<MBTilesSource> m_source;
    bool m_opened = false;
};
