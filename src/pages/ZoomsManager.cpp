#include "pages/ZoomsManager.h"

#include "foundation/IOReader.h"

void ZoomsManager::load(IOReader& reader)
{
    const int32_t count = reader.readInt();
    for (int32_t i = 0; i < count; ++i) {
        ZoomsItem level;
        level._Description = reader.readString();
        level._Step = reader.readInt();
        const int32_t startX = reader.readInt();
        const int32_t startY = reader.readInt();
        level._StartMapPoint.set_Point(MPoint(startX, startY));
        level._RealWidth = reader.readInt();
        level._RealHeigth = reader.readInt();
        const int32_t endX = reader.readInt();
        const int32_t endY = reader.readInt();
        level._EndMapPoint.set_Point(MPoint(endX, endY));
        level.rowCount = reader.readInt();
        level.colCount = reader.readInt();
        if (level.rowCount > 0 && level.colCount > 0)
            m_lstZoomPacesItems = readGrid(reader, level.rowCount, level.colCount);
        m_MaxWidth = std::max(m_MaxWidth, level._RealWidth);
        m_MaxHeigth = std::max(m_MaxHeigth, level._RealHeigth);
        m_lstZoomsItem.append(level);
    }
    if (m_lstZoomsItem.isEmpty())
        return;
    const double lastWidth = m_lstZoomsItem.last()._RealWidth;
    for (ZoomsItem& level : m_lstZoomsItem)
        level._ZoomScale = level._RealWidth / lastWidth;
}

QList<QList<ZoomPacesManager>> ZoomsManager::readGrid(IOReader& reader, int32_t rows, int32_t columns)
{
    // A grid larger than the bytes left could hold fails before anything is made for it.
    constexpr qint64 kCellBytes = 8;
    if (qint64(rows) * columns > reader.remainingBytes() / kCellBytes)
        throw DataScanException();
    QList<QList<ZoomPacesManager>> grid;
    grid.reserve(rows);
    for (int32_t row = 0; row < rows; ++row) {
        QList<ZoomPacesManager> cells;
        cells.reserve(columns);
        for (int32_t column = 0; column < columns; ++column) {
            ZoomPacesManager cell;
            cell._ZoomPacesItem._Row = reader.readInt();
            cell._ZoomPacesItem._Col = reader.readInt();
            cells.append(cell);
        }
        grid.append(cells);
    }
    return grid;
}
