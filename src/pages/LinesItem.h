// One walkway line of the venue map, as listed at one of its ends: the ids of
// its ends, its type and weight, its coloured line, and the point at the far
// end, set for the kind of list that holds it.
#pragma once

#include "pages/MapLine.h"
#include "pages/PointsItem.h"

#include <QString>

#include <memory>
#include <optional>

class LinesItem {
public:
    static constexpr int32_t None = 0;
    static constexpr int32_t Mal = 1;
    static constexpr int32_t Female = 2;
    static constexpr int32_t All = 3;

    int32_t _FromPointId = 0;
    int32_t _ToPointId = 0;
    std::optional<MapLine> _MapLine;
    int32_t _LineType = None;
    QString _Description;
    int32_t weight = 0;
    // Not owned: the points belong to the point list (or the model's centre).
    std::weak_ptr<PointsItem> targetMal;
    std::weak_ptr<PointsItem> targetFemale;
    std::weak_ptr<PointsItem> targetNone;

    // The same line for the other end's list: its ends, type, weight and
    // description, and a new coloured line over copies of the end positions;
    // no target.
    LinesItemPtr clone() const;
};
