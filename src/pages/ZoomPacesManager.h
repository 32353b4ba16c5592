// One cell of a zoom level's tile grid.
#pragma once

#include "pages/ZoomPacesItem.h"

struct ZoomPacesManager {
    ZoomPacesItem _ZoomPacesItem;
};
