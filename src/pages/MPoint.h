// A position on the venue map: x and y, with longitude as x and latitude as y
// for the points a map page adds.
#pragma once

#include "foundation/Point.h"

class MPoint : public Point {
public:
    using Point::Point;
};
