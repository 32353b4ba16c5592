#pragma once
// The seed reader: the built-in services of the shipped list "d.bin", which
// launch hands to the store so that a first launch fills its services table.

#include "foundation/MobileServiceItem.h"

#include <QByteArray>
#include <QList>

class ListOfServices {
public:
    // Appends one record per entry of "d.bin". A missing or short file raises
    // DataScanException (the entries read before the end stay in the array).
    static void readServices();
    // The same over the bytes of a seed list.
    static void readServicesFrom(const QByteArray& bytes);
    // The seed array (empty until the first read).
    static const QList<MobileServiceItemPtr>& getSystemsArray() { return s_systems; }
    static void reset() { s_systems.clear(); }

private:
    static inline QList<MobileServiceItemPtr> s_systems;
};
