#include "CalendarImagesGenerator.h"

#include "Pictures.h"

#include <cmath>

namespace {

quint32 vertical(quint32 top, quint32 bottom, int y, int h)
{
    return blend(top, bottom, h > 1 ? double(y) / (h - 1) : 0);
}

quint32 paper(int, int y, int, int h) { return vertical(0xFFF8F3E8u, 0xFFEDE3D0u, y, h); }

// Transparent, with the grid's lines along the right and bottom edges and a light top edge.
quint32 tile(int x, int y, int w, int h)
{
    if (x == w - 1 || y == h - 1)
        return 0xFFD6C9B2u;
    if (y == 0)
        return 0x90FFFFFFu;
    return 0x00000000u;
}

quint32 framed(quint32 top, quint32 bottom, int x, int y, int w, int h)
{
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
        return blend(bottom, 0xFF000000u, 0.25);
    return vertical(top, bottom, y, h);
}

quint32 today(int x, int y, int w, int h) { return framed(0xFF23A3AFu, 0xFF0E6F79u, x, y, w, h); }
quint32 todaySelected(int x, int y, int w, int h) { return framed(0xFF0E6F79u, 0xFF06434Au, x, y, w, h); }
quint32 selected(int x, int y, int w, int h) { return framed(0xFF7C9BB3u, 0xFF4B6E88u, x, y, w, h); }
quint32 textFill(int, int y, int, int h) { return vertical(0xFF44525Cu, 0xFF1F2A31u, y, h); }
quint32 dimTextFill(int, int, int, int) { return 0xFFB3AB9Cu; }
quint32 headerTextFill(int, int y, int, int h) { return vertical(0xFF6B4A2Bu, 0xFF3F2812u, y, h); }
quint32 shadow(int, int y, int, int h) { return blend(0x38000000u, 0x00000000u, double(y) / h); }

// A filled triangle in the upper part of the button, pointing left or right.
quint32 arrow(int x, int y, bool pointsLeft)
{
    const double cx = 23;
    const double cy = 16;
    const double dx = (pointsLeft ? x - cx : cx - x) + 5; // 0 at the tip, 10 at the base
    const double dy = std::abs(y + 0.5 - cy);
    if (dx < 0 || dx > 10 || dy > dx * 0.7)
        return 0x00000000u;
    return 0xFF6B4A2Bu;
}
quint32 leftArrow(int x, int y, int, int) { return arrow(x, y, true); }
quint32 rightArrow(int x, int y, int, int) { return arrow(x, y, false); }

quint32 dot(quint32 colour, int x, int y, int w, int h)
{
    const double dx = x + 0.5 - w / 2.0;
    const double dy = y + 0.5 - h / 2.0;
    return dx * dx + dy * dy <= 4.2 ? colour : 0x00000000u;
}
quint32 marker(int x, int y, int w, int h) { return dot(0xFF0E8A96u, x, y, w, h); }
quint32 markerLight(int x, int y, int w, int h) { return dot(0xFFFFFFFFu, x, y, w, h); }
quint32 markerDim(int x, int y, int w, int h) { return dot(0xFFB3AB9Cu, x, y, w, h); }

const Picture kPictures[] = {
    { "orrel_grid_background.png", 322, 80, paper },
    { "orrel_tile.png", 46, 44, tile },
    { "orrel_tile_today.png", 46, 44, today },
    { "orrel_tile_today_selected.png", 46, 44, todaySelected },
    { "orrel_tile_selected.png", 46, 44, selected },
    { "orrel_tile_text_fill.png", 4, 44, textFill },
    { "orrel_tile_dim_text_fill.png", 4, 44, dimTextFill },
    { "orrel_header_text_fill.png", 4, 40, headerTextFill },
    { "orrel_grid_shadow.png", 322, 6, shadow },
    { "orrel_left_arrow.png", 46, 32, leftArrow },
    { "orrel_right_arrow.png", 46, 32, rightArrow },
    { "orrel_marker.png", 4, 5, marker },
    { "orrel_marker_today.png", 4, 5, markerLight },
    { "orrel_marker_selected.png", 4, 5, markerLight },
    { "orrel_marker_dim.png", 4, 5, markerDim },
};

} // namespace

void generateCalendarImages(const QString& outDir)
{
    writePictures(kPictures, outDir);
}
