#include "PortalImagesGenerator.h"

#include "BinaryWriter.h"
#include "Pictures.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace {

// buildPng takes a plain function; the colour of the picture being drawn.
quint32 g_fill = 0xFF0E8A96u;

bool insideRounded(int x, int y, int w, int h, double r)
{
    const double cx = std::clamp(double(x), r, w - 1 - r);
    const double cy = std::clamp(double(y), r, h - 1 - r);
    return std::hypot(x - cx, y - cy) <= r;
}

// A rounded tile with a lighter disc: the group button and the service icon.
quint32 tile(int x, int y, int w, int h)
{
    if (!insideRounded(x, y, w, h, std::min(w, h) / 6.0))
        return 0x00000000u;
    const double dx = x - w / 2.0;
    const double dy = y - h * 0.42;
    if (std::hypot(dx, dy) < std::min(w, h) * 0.22)
        return 0xFFFFFFFFu;
    return blend(g_fill, 0xFF000000u | (g_fill & 0xFFFFFF) / 2, double(y) / h);
}
quint32 rowBack(int, int y, int, int h) { return y >= h - 2 ? 0xFF9CC5C9u : blend(0xFFFFFFFFu, 0xFFE8F3F4u, double(y) / h); }
quint32 rowSelected(int, int y, int, int h) { return blend(0xFFB5DDE2u, 0xFF8CC8CFu, double(y) / h); }
quint32 board(int x, int y, int, int h)
{
    if (y < h * 0.55)
        return 0x00000000u;
    const double grain = 0.08 * std::sin(x * 0.21 + std::sin(y * 0.7) * 2);
    return blend(0xFF9A6A3Au, 0xFF5E3B1Cu, std::clamp(double(y - h * 0.55) / (h * 0.45) + grain, 0.0, 1.0));
}
quint32 toolbar(int, int y, int, int h) { return blend(0xFF0B6E79u, 0xFF084E56u, double(y) / h); }
quint32 listBack(int x, int y, int w, int h) { return blend(0xFFF6FBFBu, 0xFFDCEFF1u, double(x + y) / (w + h)); }
quint32 homeBack(int, int y, int, int h) { return blend(0xFF0E8A96u, 0xFF083C45u, double(y) / h); }
quint32 header(int, int y, int, int h) { return blend(0xFF0E8A96u, 0xFF0B6E79u, double(y) / h); }
quint32 emblem(int x, int y, int w, int h)
{
    const double dx = x - (w - 1) / 2.0;
    const double dy = y - (h - 1) / 2.0;
    const double r = std::hypot(dx, dy);
    const double outer = std::min(w, h) / 2.0 - 1;
    if (r > outer)
        return 0x00000000u;
    if (r > outer - 3)
        return 0xFFE5D9A8u;
    // An eight-pointed star, the tile pattern of the city's domes.
    const double angle = std::atan2(dy, dx);
    const double star = outer * (0.55 + 0.2 * std::cos(8 * angle));
    return r < star ? 0xFFE5D9A8u : 0xFF0B6E79u;
}

void writePicture(const QString& outDir, const QString& name, int w, int h, quint32 (*pixel)(int, int, int, int))
{
    writeFileBytes(outDir + QLatin1Char('/') + name, buildPng(w, h, pixel));
}

// Colours the group buttons and service icons take in turn.
const quint32 kPalette[] = {0xFF0E8A96u, 0xFFD9822Bu, 0xFF3A7D44u, 0xFF8E44ADu, 0xFFC0392Bu, 0xFF2E86C1u};

quint32 paletteColour(int i)
{
    return kPalette[i % int(std::size(kPalette))];
}

} // namespace

QByteArray serviceIconPng(int position)
{
    g_fill = paletteColour(position + 2);
    return buildPng(88, 72, tile);
}

void generatePortalImages(const QJsonObject&, const QJsonObject& services, const QString& outDir)
{
    g_fill = 0xFF6C7A89u;
    writePicture(outDir, QStringLiteral("iu.png"), 55, 70, tile);
    g_fill = 0xFF7B241Cu;
    writePicture(outDir, QStringLiteral("ie.png"), 55, 70, tile);

    const QJsonArray list = services.value("services").toArray();
    for (int i = 0; i < list.size(); ++i)
        writeFileBytes(outDir + QStringLiteral("/%1.bon").arg(list.at(i).toObject().value("id").toInt()), serviceIconPng(i));
    g_fill = 0xFF6C7A89u;
    for (int id : {0, 200, 300})
        writePicture(outDir, QStringLiteral("%1.bon").arg(id), 88, 72, tile);

    writePicture(outDir, QStringLiteral("menu_item.png"), 320, 48, rowBack);
    writePicture(outDir, QStringLiteral("menu_item_selected.png"), 320, 48, rowSelected);
    writePicture(outDir, QStringLiteral("wooddesk.png"), 230, 90, board);
    writePicture(outDir, QStringLiteral("downToolbar.png"), 320, 44, toolbar);
    writePicture(outDir, QStringLiteral("master_list_back.jpg"), 320, 480, listBack);
    writePicture(outDir, QStringLiteral("home_back.jpg"), 320, 460, homeBack);
    writePicture(outDir, QStringLiteral("header.png"), 320, 50, header);
    writePicture(outDir, QStringLiteral("arm.png"), 80, 80, emblem);
}
