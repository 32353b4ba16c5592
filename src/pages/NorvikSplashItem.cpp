#include "pages/NorvikSplashItem.h"

#include <array>
#include <utility>

int NorvikSplashItem::directionOf(const QString& enteranceType)
{
    static const std::array<std::pair<const char*, int>, 8> directions { {
        { "up", UP },
        { "down", DOWN },
        { "left", LEFT },
        { "right", RIGHT },
        { "up_left", UP_LEFT },
        { "up_right", UP_RIGHT },
        { "down_left", DOWN_LEFT },
        { "down_right", DOWN_RIGHT },
    } };
    for (const auto& [name, direction] : directions) {
        if (enteranceType == QLatin1String(name))
            return direction;
    }
    return AT_ONCE;
}
