#include "SampleImagesGenerator.h"

#include "BinaryWriter.h"
#include "Pictures.h"

#include <algorithm>
#include <cmath>

namespace {

quint32 sky(double v) { return blend(0xFF6FB7E9u, 0xFFF3E7C9u, v / 0.8); }

// Inside an arch opening of a cell [left, left + width), standing on `base`,
// with its crown at `crown` (all in picture fractions).
bool inArch(double u, double v, double left, double width, double crown, double base)
{
    const double half = width / 2;
    const double dx = (u - (left + half)) / half;
    if (std::abs(dx) >= 1 || v > base || v < crown)
        return false;
    const double spring = crown + half * 1.2;
    return v >= spring || (v - spring) * (v - spring) / ((spring - crown) * (spring - crown)) + dx * dx < 1;
}

// A dome: the upper half of an ellipse around (cu, cv).
bool inDome(double u, double v, double cu, double cv, double ru, double rv)
{
    const double du = (u - cu) / ru;
    const double dv = (v - cv) / rv;
    return v <= cv && du * du + dv * dv <= 1;
}

bool inBox(double u, double v, double left, double top, double right, double bottom)
{
    return u >= left && u < right && v >= top && v < bottom;
}

// Tile work: a small lattice of lighter diamonds on the base colour.
quint32 tiles(quint32 base, int x, int y)
{
    const int cx = x % 8 - 4;
    const int cy = y % 8 - 4;
    return std::abs(cx) + std::abs(cy) < 3 ? blend(base, 0xFFFFFFFFu, 0.35) : base;
}

// The Imam mosque on the great square: a turquoise dome, two minarets, the portal.
quint32 mosque(int x, int y, int w, int h)
{
    const double u = double(x) / w;
    const double v = double(y) / h;
    if (v > 0.82)
        return blend(0xFFD8C08Au, 0xFFB89A5Eu, (v - 0.82) / 0.18);
    for (double m : {0.27, 0.73}) {
        if (inBox(u, v, m - 0.025, 0.18, m + 0.025, 0.82))
            return tiles(0xFF2A9DA8u, x, y);
        if (inDome(u, v, m, 0.18, 0.035, 0.05))
            return 0xFF1F7A83u;
    }
    if (inDome(u, v, 0.5, 0.47, 0.2, 0.27))
        return tiles(blend(0xFF3FB7C2u, 0xFF1C7F8Bu, (0.47 - v) / 0.27 * 0.5 + 0.3), x, y);
    if (inBox(u, v, 0.2, 0.47, 0.8, 0.82)) {
        if (inArch(u, v, 0.4, 0.2, 0.53, 0.82))
            return blend(0xFF0E5560u, 0xFF1F7A83u, (v - 0.53) / 0.3);
        return tiles(0xFF2C8F9Au, x, y);
    }
    return sky(v);
}

// A bridge of `spans` arches over the river, with its reflection; a second
// storey of smaller arches when `storeys` is 2, and a pavilion in the middle
// when `pavilion` is set.
struct BridgeLook {
    int spans = 11;
    int storeys = 1;
    bool pavilion = false;
    quint32 brick = 0xFFC9925Bu;
};
BridgeLook g_bridge;

quint32 bridgeAt(double u, double v, int x, int y)
{
    const double deckTop = g_bridge.pavilion ? 0.42 : 0.46;
    if (g_bridge.pavilion && inBox(u, v, 0.42, 0.3, 0.58, deckTop))
        return inArch(u, v, 0.46, 0.08, 0.32, deckTop) ? 0xFF6B4426u : blend(g_bridge.brick, 0xFFFFFFFFu, 0.1);
    if (!inBox(u, v, 0, deckTop, 1, 0.7))
        return 0;
    const double cell = 1.0 / g_bridge.spans;
    const double left = std::floor(u / cell) * cell;
    if (inArch(u, v, left + cell * 0.15, cell * 0.7, 0.55, 0.7))
        return 0; // open: what stands behind shows
    if (g_bridge.storeys == 2) {
        const double small = cell / 2;
        const double smallLeft = std::floor(u / small) * small;
        if (inArch(u, v, smallLeft + small * 0.2, small * 0.6, deckTop + 0.015, deckTop + 0.07))
            return 0xFF6B4426u;
    }
    const bool mortar = (y % 6 == 0) || ((x + (y / 6) * 5) % 12 == 0);
    return mortar ? blend(g_bridge.brick, 0xFFF0E0C0u, 0.4) : g_bridge.brick;
}

quint32 bridge(int x, int y, int w, int h)
{
    const double u = double(x) / w;
    const double v = double(y) / h;
    if (v < 0.7) {
        const quint32 part = bridgeAt(u, v, x, y);
        return part ? part : sky(v);
    }
    // The river mirrors the bridge, darker and rippled.
    const double mirrored = 1.4 - v + 0.006 * std::sin(x * 0.35 + y * 0.9);
    const quint32 water = blend(0xFF4F8FB5u, 0xFF2D5F7Du, (v - 0.7) / 0.3);
    const quint32 part = mirrored < 0.7 ? bridgeAt(u, mirrored, x, int(mirrored * h)) : 0;
    return part ? blend(part, water, 0.55) : blend(sky(mirrored), water, 0.6);
}

// The shaking minarets: two slim towers on a tomb's portal.
quint32 minarets(int x, int y, int w, int h)
{
    const double u = double(x) / w;
    const double v = double(y) / h;
    if (v > 0.85)
        return blend(0xFFCFB68Au, 0xFFA98E5Eu, (v - 0.85) / 0.15);
    for (double m : {0.33, 0.67}) {
        if (inBox(u, v, m - 0.04, 0.22, m + 0.04, 0.5))
            return (y / 5) % 3 == 0 ? 0xFF2A9DA8u : 0xFFC4A070u;
        if (inDome(u, v, m, 0.22, 0.04, 0.05))
            return 0xFF8C6A3Cu;
    }
    if (inBox(u, v, 0.25, 0.5, 0.75, 0.85)) {
        if (inArch(u, v, 0.38, 0.24, 0.56, 0.85))
            return blend(0xFF5E4322u, 0xFF8C6A3Cu, (v - 0.56) / 0.3);
        return tiles(0xFFC4A070u, x, y);
    }
    return sky(v);
}

// The forty-column palace: a flat roof on slender wooden columns and the long
// pool that doubles them.
quint32 palace(int x, int y, int w, int h)
{
    const double u = double(x) / w;
    const double v = double(y) / h;
    auto building = [&](double vv) -> quint32 {
        if (inBox(u, vv, 0.1, 0.3, 0.9, 0.38))
            return 0xFF7A4E2Au;
        for (int c = 0; c < 6; ++c) {
            const double cu = 0.15 + c * 0.14;
            if (inBox(u, vv, cu - 0.012, 0.38, cu + 0.012, 0.62))
                return 0xFF9C6B3Eu;
        }
        if (inBox(u, vv, 0.1, 0.38, 0.9, 0.62))
            return blend(0xFF4A3426u, 0xFF6D5038u, (vv - 0.38) / 0.24);
        return 0;
    };
    if (v < 0.62) {
        const quint32 part = building(v);
        return part ? part : (v > 0.55 ? 0xFF5E8C4Au : sky(v));
    }
    if (u < 0.2 || u > 0.8)
        return blend(0xFF5E8C4Au, 0xFF3F6B33u, (v - 0.62) / 0.38);
    const double mirrored = 1.24 - v + 0.004 * std::sin(y * 1.3);
    const quint32 water = blend(0xFF4F8FB5u, 0xFF2D5F7Du, (v - 0.62) / 0.38);
    const quint32 part = building(mirrored);
    return part ? blend(part, water, 0.5) : blend(sky(mirrored), water, 0.6);
}

// The Armenian cathedral of New Julfa: brick walls, a dark dome, a bell tower.
quint32 cathedral(int x, int y, int w, int h)
{
    const double u = double(x) / w;
    const double v = double(y) / h;
    if (v > 0.84)
        return blend(0xFFBFA98Au, 0xFF9C8665u, (v - 0.84) / 0.16);
    if (inBox(u, v, 0.12, 0.3, 0.24, 0.84)) {
        if (inArch(u, v, 0.145, 0.07, 0.36, 0.46))
            return 0xFF3B2A1Eu;
        return 0xFFB57A4Au;
    }
    if (inDome(u, v, 0.18, 0.3, 0.07, 0.07))
        return 0xFF6D6A66u;
    if (inDome(u, v, 0.6, 0.45, 0.16, 0.22))
        return blend(0xFF8A8782u, 0xFF55524Eu, (0.45 - v) / 0.22);
    if (inBox(u, v, 0.4, 0.45, 0.8, 0.84)) {
        if (inArch(u, v, 0.54, 0.12, 0.6, 0.84))
            return 0xFF3B2A1Eu;
        const bool mortar = (y % 5 == 0) || ((x + (y / 5) * 4) % 10 == 0);
        return mortar ? 0xFFD9B48Au : 0xFFB0703Eu;
    }
    return sky(v);
}

quint32 siOSePol(int x, int y, int w, int h)
{
    g_bridge = BridgeLook {};
    return bridge(x, y, w, h);
}

quint32 khaju(int x, int y, int w, int h)
{
    g_bridge = BridgeLook { 7, 2, true, 0xFFD1A066u };
    return bridge(x, y, w, h);
}

// The city map: streets on a grid, the river across the south with its
// bridges, the great square, the main avenue and parks.
quint32 cityMap(int x, int y, int w, int h)
{
    const double riverCentre = h * 0.66 + 22 * std::sin(x / 70.0) + 10 * std::sin(x / 23.0);
    const double fromRiver = std::abs(y - riverCentre);
    const double bridges[] = {0.18, 0.36, 0.5, 0.64, 0.82};
    for (double b : bridges) {
        if (std::abs(x - b * w) < 5 && fromRiver < 16)
            return std::abs(x - b * w) < 3 ? 0xFFC9925Bu : 0xFF7A5634u;
    }
    if (fromRiver < 11)
        return blend(0xFF5DA3D1u, 0xFF3D7FAEu, fromRiver / 11);
    if (fromRiver < 16)
        return 0xFF8DBF6Au; // the green banks
    const double squareLeft = w * 0.52, squareRight = w * 0.62, squareTop = h * 0.2, squareBottom = h * 0.44;
    if (x >= squareLeft && x < squareRight && y >= squareTop && y < squareBottom) {
        const bool edge = x < squareLeft + 4 || x >= squareRight - 4 || y < squareTop + 4 || y >= squareBottom - 4;
        if (edge)
            return 0xFFC9925Bu;
        const double dx = x - (squareLeft + squareRight) / 2, dy = y - (squareTop + squareBottom) / 2;
        return dx * dx / 64 + dy * dy / 400 < 1 ? 0xFF5DA3D1u : 0xFFE9D9A8u;
    }
    if (std::abs(x - w * 0.42) < 6)
        return std::abs(x - w * 0.42) < 2 ? 0xFF4E9A52u : 0xFFFFFFFFu; // the tree-lined avenue
    for (const auto& park : {std::pair {0.2, 0.3}, std::pair {0.78, 0.15}, std::pair {0.3, 0.88}, std::pair {0.8, 0.85}}) {
        const double dx = (x - park.first * w) / (w * 0.08), dy = (y - park.second * h) / (h * 0.05);
        if (dx * dx + dy * dy < 1)
            return 0xFF8DBF6Au;
    }
    const bool street = (x + 2 * int(std::sin(y / 50.0) * 6)) % 48 < 4 || (y + int(std::sin(x / 40.0) * 5)) % 52 < 4;
    if (street)
        return 0xFFFFFFFFu;
    return blend(0xFFF1E8D6u, 0xFFE6DAC0u, double((x / 48 + y / 52) % 3) / 3);
}

// The opening picture: an eight-pointed star over the domes of the city at dusk.
quint32 splash(int x, int y, int w, int h)
{
    const double u = double(x) / w;
    const double v = double(y) / h;
    const double dx = x - w / 2.0, dy = y - h * 0.36;
    const double r = std::hypot(dx, dy);
    const double outer = w * 0.3;
    if (r <= outer) {
        if (r > outer - 4)
            return 0xFFE5D9A8u;
        const double star = outer * (0.55 + 0.2 * std::cos(8 * std::atan2(dy, dx)));
        return r < star ? 0xFFE5D9A8u : 0xFF0B6E79u;
    }
    if (inDome(u, v, 0.3, 0.86, 0.16, 0.1) || inDome(u, v, 0.72, 0.88, 0.11, 0.07) || inBox(u, v, 0.14, 0.86, 0.46, 1)
        || inBox(u, v, 0.61, 0.88, 0.83, 1) || inBox(u, v, 0.52, 0.7, 0.545, 1) || inBox(u, v, 0.88, 0.74, 0.905, 1))
        return 0xFF083C45u;
    if (v > 0.95)
        return 0xFF083C45u;
    return blend(0xFF0E8A96u, 0xFFD9822Bu, std::pow(v, 1.6));
}

// The caption strip above every page.
quint32 pageHeader(int, int y, int, int h)
{
    return y >= h - 2 ? 0xFF084E56u : blend(0xFF0E8A96u, 0xFF0B6E79u, double(y) / h);
}

const Picture kPictures[] = {
    {"sight1.png", 240, 166, mosque},
    {"sight2.png", 240, 166, siOSePol},
    {"sight3.png", 240, 166, khaju},
    {"sight4.png", 240, 166, minarets},
    {"sight5.png", 240, 166, palace},
    {"sight6.png", 240, 166, cathedral},
    {"city_map.png", 480, 640, cityMap},
    {"splash_isfahan.png", 320, 480, splash},
    {"master_list_header.png", 320, 50, pageHeader},
};

} // namespace

QStringList sampleImageNames()
{
    QStringList names;
    for (const Picture& picture : kPictures)
        names.append(QLatin1String(picture.name));
    return names;
}

void generateSampleImages(const QString& outDir)
{
    writePictures(kPictures, outDir);
}
