// One zoom level of the venue map file: its step, the corners of the area it
// shows, its description, its picture size and tile grid size, and its scale
// against the last level.
#pragma once

#include "pages/MapPoint.h"

#include <QString>

struct ZoomsItem {
    int32_t _Step = 0;
    MapPoint _StartMapPoint;
    MapPoint _EndMapPoint;
    QString _Description;
    double _ZoomScale = 0;
    int32_t rowCount = 0;
    int32_t colCount = 0;
    int32_t _RealWidth = 0;
    int32_t _RealHeigth = 0;
};
