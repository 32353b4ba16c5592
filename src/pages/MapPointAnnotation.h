// The map screen's annotation: besides its place, title and type text, the id
// of the venue point it stands for and that point's group number, which picks
// the marker's icon.
#pragma once

#include "platform/MapAnnotation.h"

#include <cstdint>

class MapPointAnnotation : public MapAnnotation {
public:
    static inline const QString kNormalAnnotation = QStringLiteral("normalAnnotation");

    MapPointAnnotation(const MapCoordinate& coordinate, const QString& title, int32_t pointId, int32_t groupId)
        : MapAnnotation(coordinate, title)
        , m_pointId(pointId)
        , m_groupId(groupId)
    {
        setAnnotationType(kNormalAnnotation);
    }

    int32_t pointId() const { return m_pointId; }
    int32_t groupId() const { return m_groupId; }

private:
    int32_t m_pointId = 0;
    int32_t m_groupId = 0;
};
