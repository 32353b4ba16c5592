#include "portal/Services.h"

#include "foundation/DatabaseHelper.h"
#include "portal/MobileServiceRunner.h"

QList<MobileServiceItemPtr> Services::setServices(int groupId)
{
    QList<MobileServiceItemPtr> group;
    QStringList titles;
    for (const MobileServiceItemPtr& item : DatabaseHelper().readFromDatabase(DatabaseHelper::kOrderByDescriptionLength)) {
        if (item->showPlace() != groupId)
            continue;
        group.append(MobileServiceRunner::listRecord(item));
        titles.append(item->description());
    }
    s_services = group;
    s_titles = titles;
    return group;
}

void Services::reset()
{
    s_services.clear();
    s_titles.clear();
}
