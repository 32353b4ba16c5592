// The point groups of the venue map, in the in-memory group store "mapGroup".
// Loading the map file adds its groups (and, for a full map, the door group
// first) when the store is empty; a map page later finds its group by title
// or makes the next one.
#pragma once

#include "foundation/ObjectManager.h"
#include "pages/GroupsItem.h"

class IOReader;

class GroupsManager : public ObjectManager {
public:
    static inline const QString kDoorGroupTitle = QStringLiteral("درب‌هاي ورودي");
    // The door group's title as services have always written it, with a
    // blank where the title now has its half-space; both find the door group.
    static inline const QString kDoorGroupKey = QString(kDoorGroupTitle).replace(QChar(0x200C), QLatin1Char(' '));

    GroupsManager();

    using ObjectManager::load;
    // The group count, then each group's number, title, step count and steps.
    // Raises DataScanException when the bytes end first.
    void load(IOReader& reader, int32_t mapType);

    // The group whose number (not store id) is `groupNumber`, or null.
    std::shared_ptr<StorableObject> getItem(int32_t groupNumber) const override;
    // The first stored group with exactly this title (either spelling of the
    // door group's title counts as the other); else a new group, not stored,
    // numbered one above the highest number in the store.
    GroupsItemPtr getNextGroup(const QString& title) const;

private:
    void doorGroups();
};
