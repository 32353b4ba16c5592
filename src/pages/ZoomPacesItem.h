// The place of one picture tile in a zoom level's grid.
#pragma once

#include <cstdint>

struct ZoomPacesItem {
    int32_t _Row = 0;
    int32_t _Col = 0;
};
