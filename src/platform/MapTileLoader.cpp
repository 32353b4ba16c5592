#include "platform/MapTileLoader.h"

#include "platform/MapTileKey.h"

MapTileLoader::MapTileLoader(const QString& tileFilePath, QObject* parent)
    : QObject(parent)
    , m_worker(new MapTileWorker(tileFilePath))
{
    m_thread.setObjectName(QStringLiteral("map tiles"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &MapTileWorker::loaded, this, &MapTileLoader::tileLoaded, Qt::QueuedConnection);
    m_thread.start();
}

MapTileLoader::~MapTileLoader()
{
    m_thread.quit();
    m_thread.wait();
}

void MapTileLoader::requestTile(quint64 packedKey)
{
    MapTileWorker* worker = m_worker;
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
