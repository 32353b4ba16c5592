// The points of the venue map. The map file gives the first list; a map page
// replaces it with the points of its data source.
#pragma once

#include "pages/PointsItem.h"

#include <QList>

class ColorManager;
class IOReader;

class PointsManager {
public:
    // The point count, then each point. Raises DataScanException when the bytes end first.
    void load(IOReader& reader, ColorManager& colours);

    void clearPoints() { m_lstPointsItems.clear(); }
    void addPoint(const PointsItemPtr& point) { m_lstPointsItems.append(point); }
    const QList<PointsItemPtr>& getItems() const { return m_lstPointsItems; }
    // The point at that place in the list; null outside it.
    PointsItemPtr getPoint(int index) const { return m_lstPointsItems.value(index); }
    // The first point in list order with that id, or null.
    PointsItemPtr getItem(int32_t pointId) const;

    int32_t pointsCount() const { return m_pointsCount; }
    // The colour of key "lblPoints".
    int32_t pointColor() const { return m_pointColor; }

private:
    QList<PointsItemPtr> m_lstPointsItems;
    int32_t m_pointsCount = 0;
    int32_t m_pointColor = 0;
};
