#include "pages/PointsManager.h"

#include "foundation/IOReader.h"
#include "pages/ColorManager.h"

void PointsManager::load(IOReader& reader, ColorManager& colours)
{
    m_pointColor = colours.getPointColor();
    const int32_t doorColor = colours.getDoorPointColor();
    m_pointsCount = reader.readInt();
    for (int32_t i = 0; i < m_pointsCount; ++i) {
        auto point = std::make_shared<PointsItem>(-1);
        point->set_MapPointId(reader.readInt());
        point->set_PointType(reader.readInt());
        const int32_t x = reader.readInt();
        const int32_t y = reader.readInt();
        point->_MapPoint()->set_Point(MPoint(x, y));
        if (point->_PointType() != PointsItem::PointTypes_Lines) {
            auto info = std::make_shared<PointsInfoItem>();
            info->_MapGroupID = reader.readInt();
            info->_Title = reader.readString();
            info->_Phone = reader.readString();
            info->_Website = reader.readString();
            info->_Description = reader.readString();
            info->_PointsItem = point;
            point->set_PointsInfoItem(info);
        }
        const bool plain = point->_PointType() == PointsItem::PointTypes_Others || point->_PointType() == PointsItem::PointTypes_None;
        point->_MapPoint()->set_Color(plain ? m_pointColor : doorColor);
        m_lstPointsItems.append(point);
    }
}

PointsItemPtr PointsManager::getItem(int32_t pointId) const
{
    for (const PointsItemPtr& point : m_lstPointsItems) {
        if (point->_MapPointId() == pointId)
            return point;
    }
    return nullptr;
}
