// One unit of the city guide: its id (kept, not shown), name, telephone and
// address, and the category whose unit file it was read from.
#pragma once

#include <QString>

#include <cstdint>

namespace citydb {

struct CityInfoItem {
    int32_t ID = 0;
    QString UnitName;
    QString Phone;
    QString ADDR;
    int32_t ID_menu = 0;
};

} // namespace citydb
