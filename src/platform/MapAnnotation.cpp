#include "platform/MapAnnotation.h"

MapAnnotation::MapAnnotation(const MapCoordinate& coordinate, const QString& title)
    : m_coordinate(coordinate)
    , m_title(title)
{
}

void MapAnnotation::setCoordinate(const MapCoordinate& coordinate)
{
    m_coordinate = coordinate;
    m_projected.reset();
}
