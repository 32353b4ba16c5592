#pragma once
// The stored services of one group, shortest title first, and their titles:
// what the list screen and the shelf show.

#include "foundation/MobileServiceItem.h"

#include <QList>
#include <QStringList>

class Services {
public:
    static QList<MobileServiceItemPtr> setServices(int groupId);
    // The titles of the last setServices.
    static const QStringList& getServices() { return s_titles; }

private:
    static inline QStringList s_titles;
};
