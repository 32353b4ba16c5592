#pragma once
// The stored services of one group, shortest title first, and their titles:
// what the list screen and the shelf show. The last group read is kept, so a
// service the home screen runs at once lives until the next group is read.

#include "foundation/MobileServiceItem.h"

#include <QList>
#include <QStringList>

class Services {
public:
    // Each record as a list holds it (MobileServiceRunner::listRecord).
    static QList<MobileServiceItemPtr> setServices(int groupId);
    // The records and the titles of the last setServices.
    static const QList<MobileServiceItemPtr>& services() { return s_services; }
    static const QStringList& getServices() { return s_titles; }
    // Forgets the last group (tests).
    static void reset();

private:
    static inline QList<MobileServiceItemPtr> s_services;
    static inline QStringList s_titles;
};
