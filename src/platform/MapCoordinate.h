// A place on the earth in degrees (WGS 84), latitude first, as the map view
// takes and answers it.
#pragma once

struct MapCoordinate {
    double latitude = 0.0;
    double longitude = 0.0;
};
