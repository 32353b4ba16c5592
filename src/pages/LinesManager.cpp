#include "pages/LinesManager.h"

#include "foundation/IOReader.h"
#include "pages/ColorManager.h"
#include "pages/PointsManager.h"

#include <QHash>

namespace {

// The first point in list order under each id: a line end is looked up once
// per line, and a walk of the list for each would grow with points × lines.
QHash<int32_t, PointsItemPtr> firstPointById(const PointsManager& points)
{
    QHash<int32_t, PointsItemPtr> index;
    for (const PointsItemPtr& point : points.getItems()) {
        if (!index.contains(point->_MapPointId()))
            index.insert(point->_MapPointId(), point);
    }
    return index;
}

QList<LinesItemPtr>& listOf(PointsItem& point, int32_t type)
{
    if (type == LinesItem::Female)
        return point.adjacenciesFemale;
    if (type == LinesItem::Mal)
        return point.adjacenciesMal;
    return point.adjacenciesNone;
}

std::weak_ptr<PointsItem>& targetOf(LinesItem& line, int32_t type)
{
    if (type == LinesItem::Female)
        return line.targetFemale;
    if (type == LinesItem::Mal)
        return line.targetMal;
    return line.targetNone;
}

} // namespace

void LinesManager::load(IOReader& reader, ColorManager& colours, const PointsManager& points, const PointsItemPtr& centre)
{
    m_malColor = colours.getMaleLineColor();
    m_feMalColor = colours.getFeMaleLineColor();
    m_publicColor = colours.getPublicLineColor();
    m_linePointColor = colours.getLinePointColor();
    const QHash<int32_t, PointsItemPtr> pointById = firstPointById(points);
    m_linesCount = reader.readInt();
    for (int32_t i = 0; i < m_linesCount; ++i) {
        auto line = std::make_shared<LinesItem>();
        line->_FromPointId = reader.readInt();
        line->_ToPointId = reader.readInt();
        line->weight = reader.readInt();
        line->_LineType = reader.readInt();
        line->_Description = reader.readString();
        const int32_t type = line->_LineType;
        const int32_t colour = type == LinesItem::Female ? m_feMalColor : type == LinesItem::Mal ? m_malColor : m_publicColor;
        m_lstLinesItems.append(line);

        const PointsItemPtr from = pointById.value(line->_FromPointId, centre);
        const PointsItemPtr to = pointById.value(line->_ToPointId, centre);
        line->_MapLine.emplace(colour, from->_MapPoint(), to->_MapPoint());

        targetOf(*line, type) = to;
        listOf(*from, type).append(line);
        const LinesItemPtr back = line->clone();
        targetOf(*back, type) = from;
        listOf(*to, type).append(back);
    }
}
