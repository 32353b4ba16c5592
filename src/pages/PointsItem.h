// One point of the venue map: its id and type, its coloured position, its
// details (none for a point that only joins walkway lines), and the walkway
// lines that meet at it, one list per kind of line.
#pragma once

#include "pages/MapPoint.h"
#include "pages/PointsInfoItem.h"

#include <QList>

#include <memory>

class LinesItem;
class PointsItem;
using PointsItemPtr = std::shared_ptr<PointsItem>;
using LinesItemPtr = std::shared_ptr<LinesItem>;

class PointsItem {
public:
    static constexpr int32_t PointTypes_None = 0;
    static constexpr int32_t PointTypes_Doors = 1;
    static constexpr int32_t PointTypes_Others = 2;
    static constexpr int32_t PointTypes_Lines = 3;

    // Type none, position (-1, -1), no details, no lines.
    explicit PointsItem(int32_t id) : m_MapPointId(id) {}

    int32_t _MapPointId() const { return m_MapPointId; }
    void set_MapPointId(int32_t id) { m_MapPointId = id; }
    int32_t _PointType() const { return m_PointType; }
    void set_PointType(int32_t type) { m_PointType = type; }
    const MapPointPtr& _MapPoint() const { return m_MapPoint; }
    const std::shared_ptr<PointsInfoItem>& _PointsInfoItem() const { return m_PointsInfoItem; }
    void set_PointsInfoItem(std::shared_ptr<PointsInfoItem> info) { m_PointsInfoItem = std::move(info); }

    QList<LinesItemPtr> adjacenciesMal;
    QList<LinesItemPtr> adjacenciesFemale;
    QList<LinesItemPtr> adjacenciesNone;

private:
    int32_t m_MapPointId = -1;
    int32_t m_PointType = PointTypes_None;
    MapPointPtr m_MapPoint { std::make_shared<MapPoint>(0, MPoint(-1, -1)) };
    std::shared_ptr<PointsInfoItem> m_PointsInfoItem;
};
