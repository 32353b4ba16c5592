#include "platform/MapTileLoader.h"

#include "platform/MapTileKey.h"

#include <algorithm>

MapTileLoader::MapTileLoader(const QString& tileFilePath, QObject* parent)
    : QObject(parent)
{
    // Leave a core to the main thread; one worker at the least.
    const int count = std::clamp(QThread::idealThreadCount() - 1, 1, kMaxWorkers);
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

void MapTileLoader::requestTile(quint64 packedKey)
{
    MapTileWorker* worker = m_workers[m_next].worker;
    m_next = (m_next + 1) % m_workers.size();
    QMetaObject::invokeMethod(worker, [worker, packedKey] { worker->load(packedKey); }, Qt::QueuedConnection);
}

QImage MapTileWorker::decodeTile(const QByteArray& bytes)
{
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes))
        return QImage();
    const QImage::Format paintFormat = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != paintFormat)
        image.convertTo(paintFormat);
    return image;
}

void MapTileWorker::load(quint64 packedKey)
{
    if (!m_opened) {
        m_opened = true;
        m_source = MBTilesSource::open(m_path);
    }
    const MapTileKey key = MapTileKey::unpacked(packedKey);
    const QByteArray bytes = m_source ? m_source->tileData(key.zoom, key.x, key.y) : QByteArray();
    emit loaded(packedKey, decodeTile(bytes));
}
