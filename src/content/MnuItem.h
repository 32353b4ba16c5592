// One category of the city guide: its id, its parent's id (-1 at the top) and its title.
#pragma once

#include <QString>

#include <cstdint>

namespace citydb {

struct MnuItem {
    int32_t mnuId = 0;
    int32_t parent = -1;
    QString title;
};

} // namespace citydb
