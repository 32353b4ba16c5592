// One tile of the map's pyramid: zoom level, column and row (rows counted
// from the north), packed into one number for hashing and for the trip to the
// tile loader and back.
#pragma once

#include <QtGlobal>

struct MapTileKey {
    int zoom = 0;
    int x = 0;
    int y = 0;

    quint64 packed() const { return (quint64(zoom) << 58) | (quint64(quint32(x)) << 29) | quint64(quint32(y)); }
    static MapTileKey unpacked(quint64 value)
    {
        constexpr quint64 kMask = (quint64(1) << 29) - 1;
        return MapTileKey { int(value >> 58), int((value >> 29) & kMask), int(value & kMask) };
    }
    // The tile one level up that covers this one.
    MapTileKey parent() const { return MapTileKey { zoom - 1, x / 2, y / 2 }; }
    bool operator==(const MapTileKey&) const = default;
};
