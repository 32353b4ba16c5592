// The zoom levels of the venue map file. Each level may bring a tile grid;
// the grid of the last level that has one is kept. After reading, every
// level's scale is its width against the last level's width.
#pragma once

#include "pages/ZoomPacesManager.h"
#include "pages/ZoomsItem.h"

#include <QList>

class IOReader;

class ZoomsManager {
public:
    // The level count, then each level. Raises DataScanException when the bytes end first.
    void load(IOReader& reader);

    // Rows of columns.
    const QList<QList<ZoomPacesManager>>& lstZoomPacesItems() const { return m_lstZoomPacesItems; }
    const QList<ZoomsItem>& lstZoomsItem() const { return m_lstZoomsItem; }
    int32_t _MaxWidth() const { return m_MaxWidth; }
    int32_t _MaxHeigth() const { return m_MaxHeigth; }

private:
    static QList<QList<ZoomPacesManager>> readGrid(IOReader& reader, int32_t rows, int32_t columns);

    QList<QList<ZoomPacesManager>> m_lstZoomPacesItems;
    QList<ZoomsItem> m_lstZoomsItem;
    int32_t m_MaxWidth = 0;
    int32_t m_MaxHeigth = 0;
};
