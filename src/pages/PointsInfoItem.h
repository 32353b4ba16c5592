// The details of a venue map point: its group number, title, phone, website
// and description, with a reference back to the point it describes.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class PointsItem;

struct PointsInfoItem {
    int32_t _MapGroupID = 0;
    QString _Title;
    QString _Phone;
    QString _Website;
    QString _Description;
    // Not owned: the point owns its details.
    std::weak_ptr<PointsItem> _PointsItem;
};
