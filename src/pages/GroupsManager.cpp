#include "pages/GroupsManager.h"

#include "foundation/IOReader.h"
#include "foundation/ObjectManagerEnumerator.h"

#include <algorithm>

namespace {

const QList<int32_t> kAllSteps { 1, 2, 3 };

GroupsItemPtr asGroup(const std::shared_ptr<StorableObject>& item)
{
    return std::dynamic_pointer_cast<GroupsItem>(item);
}

// A title as a group is found by: the door group's two spellings are one.
const QString& titleKey(const QString& title)
{
    return title == GroupsManager::kDoorGroupTitle ? GroupsManager::kDoorGroupKey : title;
}

} // namespace

GroupsManager::GroupsManager()
    : ObjectManager(QStringLiteral("mapGroup"), std::make_shared<GroupsItem>(-1, -1, QStringLiteral(""), QStringLiteral(""), std::nullopt),
          false)
{
}

void GroupsManager::load(IOReader& reader, int32_t mapType)
{
    const bool adding = items().isEmpty();
    if (adding && mapType == 0)
        doorGroups();
    const int32_t count = reader.readInt();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t number = reader.readInt();
        const QString title = reader.readString();
        const int32_t stepCount = reader.readInt();
        std::optional<QList<int32_t>> steps;
        if (stepCount > 0) {
            steps.emplace();
            for (int32_t step = 0; step < stepCount; ++step)
                steps->append(reader.readInt());
        }
        if (adding)
            add(std::make_shared<GroupsItem>(-1, number, title, QString::asprintf("%d.bin", number), steps));
    }
    if (adding) {
        setIsDirty(true);
        save();
    }
}

void GroupsManager::doorGroups()
{
    add(std::make_shared<GroupsItem>(-1, 0, kDoorGroupTitle, QStringLiteral("/ps/im/d.bin"), kAllSteps));
}

std::shared_ptr<StorableObject> GroupsManager::getItem(int32_t groupNumber) const
{
    ObjectManagerEnumerator walk = getEnumeration();
    while (walk.hasMoreElements()) {
        const GroupsItemPtr group = asGroup(walk.nextElement());
        if (group && group->_MapGroupID() == groupNumber)
            return group;
    }
    return nullptr;
}

GroupsItemPtr GroupsManager::getNextGroup(const QString& title) const
{
    int32_t highest = 0;
    const QString& key = titleKey(title);
    ObjectManagerEnumerator walk = getEnumeration();
    while (walk.hasMoreElements()) {
        const GroupsItemPtr group = asGroup(walk.nextElement());
        if (!group)
            continue;
        if (titleKey(group->_Title()) == key)
            return group;
        highest = std::max(highest, group->_MapGroupID());
    }
    // Wrapping, not overflowing, past the largest number a file can give.
    const int32_t next = int32_t(uint32_t(highest) + 1u);
    return std::make_shared<GroupsItem>(-1, next, title, QStringLiteral(""), kAllSteps);
}
