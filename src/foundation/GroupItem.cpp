#include "foundation/GroupItem.h"

#include "foundation/DataScanException.h"
#include "foundation/IOReader.h"

#include <algorithm>

const QString GroupItem::kUpdateTitle = QStringLiteral("به‌روزرسانی");
const QString GroupItem::kExitTitle = QStringLiteral("خروج");

QList<GroupItem> GroupItem::s_list;
int GroupItem::s_UpdateId = 0;
int GroupItem::s_ExitId = 0;

QList<GroupItem> GroupItem::load(IOReader& stream)
{
    s_list.clear();
    try {
        const int32_t count = stream.readInt();
        for (int32_t i = 0; i < count; ++i) {
            const QString title = stream.readString();
            const int32_t id = stream.readInt();
            // The update and exit entries take the two ids above the largest.
            if (id > kLargestGroupId)
                throw DataScanException();
            s_list.append(GroupItem(id, title));
        }
    } catch (const DataScanException&) {
        // The groups read so far stay; the fixed entries must still lie above
        // them, or update and exit would share a loaded group's id.
        recomputeFixedIds();
        throw;
    }
    recomputeFixedIds();
    return s_list;
}

void GroupItem::setList(const QList<GroupItem>& groups)
{
    s_list = groups;
    recomputeFixedIds();
}

void GroupItem::recomputeFixedIds()
{
    int largest = -1;
    for (const GroupItem& group : s_list) {
        if (group._GroupId() <= kLargestGroupId)
            largest = std::max(largest, group._GroupId());
    }
    s_UpdateId = largest + 1;
    s_ExitId = largest + 2;
}

GroupItem GroupItem::getAtPosition(int position)
{
    if (position >= 0 && position < getCount())
        return s_list.at(position);
    if (position == getCount())
        return GroupItem(s_UpdateId, kUpdateTitle);
    if (position > getCount())
        return GroupItem(s_ExitId, kExitTitle);
    return GroupItem();
}

int GroupItem::getSelectedId(int position)
{
    return getAtPosition(position)._GroupId();
}

QString GroupItem::getTitle(int id)
{
    for (const GroupItem& group : s_list) {
        if (group._GroupId() == id)
            return group._Title();
    }
    if (id == s_UpdateId)
        return kUpdateTitle;
    if (id == s_ExitId)
        return kExitTitle;
    return QStringLiteral("");
}

bool GroupItem::checkIsAvailable(int id)
{
    return std::any_of(s_list.cbegin(), s_list.cend(),
                       [id](const GroupItem& group) { return group._GroupId() == id; });
}

void GroupItem::reset()
{
    s_list.clear();
    s_UpdateId = 0;
    s_ExitId = 0;
}
