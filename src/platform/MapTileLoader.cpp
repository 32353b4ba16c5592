#include "platform/MapTileLoader.h"

#include "platform/MapTileKey.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

MapTileLoader::MapTileLoader(const QString& tileFilePath, QObject* parent)
    : QObject(parent)
{
    // A worker a core: the main thread mostly waits while a screen of tiles decodes.
    const int count = std::clamp(QThread::idealThreadCount(), 1, kMaxWorkers);
    for (int i = 0; i < count; ++i) {
        Worker entry { std::make_unique<QThread>(), new MapTileWorker(tileFilePath) };
        entry.thread->setObjectName(QStringLiteral("map tiles %1").arg(i + 1));
        entry.worker->moveToThread(entry.thread.get());
        connect(entry.thread.get(), &QThread::finished, entry.worker, &QObject::deleteLater);
        connect(entry.worker, &MapTileWorker::loaded, this, &MapTileLoader::tileLoaded, Qt::QueuedConnection);
        entry.thread->start();
        m_workers.push_back(std::move(entry));
    }
}

MapTileLoader::~MapTileLoader()
{
    for (Worker& entry : m_workers)
        entry.thread->quit();
    for (Worker& entry : m_workers)
        entry.thread->wait();
}

MapTileWorker* MapTileLoader::nextWorker()
{
    MapTileWorker* worker = m_workers[m_next].worker;
    m_next = (m_next + 1) % m_workers.size();
    return worker;
}

void MapTileLoader::requestTile(quint64 packedKey)
{
    MapTileWorker* worker = nextWorker();
    QMetaObject::invokeMethod(worker, [worker, packedKey] { worker->load(packedKey); }, Qt::QueuedConnection);
}

void MapTileLoader::recycle(QImage image)
{
    if (image.isNull())
        return;
    MapTileWorker* worker = nextWorker();
    QMetaObject::invokeMethod(worker, [worker, spare = std::move(image)]() mutable { worker->keepSpare(std::move(spare)); },
        Qt::QueuedConnection);
}

QImage MapTileWorker::decodeTile(const QByteArray& bytes, QImage buffer)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    // The reader keeps the buffer's pixels when they fit the picture.
    if (!reader.read(&buffer))
        return QImage();
    // A tile with an alpha channel whose every pixel is opaque (as many
    // encoders write them) is drawn as an opaque one: the map then draws
    // nothing under it.
    if (buffer.hasAlphaChannel()) {
        if (buffer.format() != QImage::Format_ARGB32_Premultiplied)
            buffer.convertTo(QImage::Format_ARGB32_Premultiplied);
        if (!isPartlyTransparent(buffer))
            buffer.convertTo(QImage::Format_RGB32);
    } else if (buffer.format() != QImage::Format_RGB32) {
        buffer.convertTo(QImage::Format_RGB32);
    }
    return buffer;
}

bool MapTileWorker::isPartlyTransparent(const QImage& tile)
{
    if (!tile.hasAlphaChannel())
        return false;
    for (int y = 0; y < tile.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
        for (int x = 0; x < tile.width(); ++x) {
            if (qAlpha(line[x]) != 0xff)
                return true;
        }
    }
    return false;
}

void MapTileWorker::load(quint64 packedKey)
{
    if (!m_opened) {
        m_opened = true;
        m_source = MBTilesSource::open(m_path);
    }
    const MapTileKey key = MapTileKey::unpacked(packedKey);
    const QByteArray bytes = m_source ? m_source->tileData(key.zoom, key.x, key.y) : QByteArray();
    QImage spare;
    if (!bytes.isEmpty() && !m_spares.empty()) {
        spare = std::move(m_spares.back());
        m_spares.pop_back();
    }
    emit loaded(packedKey, decodeTile(bytes, std::move(spare)));
}

void MapTileWorker::keepSpare(QImage image)
{
    if (m_spares.size() < kMaxSpareTiles)
        m_spares.push_back(std::move(image));
}
