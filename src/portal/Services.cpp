#include "portal/Services.h"

#include "foundation/DatabaseHelper.h"

QList<MobileServiceItemPtr> Services::setServices(int groupId)
{
    QList<MobileServiceItemPtr> group;
    QStringList titles;
    for (const MobileServiceItemPtr& item : DatabaseHelper().readFromDatabase(DatabaseHelper::kOrderByDescriptionLength)) {
        if (item->showPlace() != groupId)
            continue;
        group.append(item);
        titles.append(item->description());
    }
    s_titles = titles;
    return group;
}
