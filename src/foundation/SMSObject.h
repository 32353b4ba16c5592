// An older SMS record; nothing in the system creates it and it keeps nothing.
#pragma once

#include <QString>

class SMSObject {
public:
    SMSObject(const QString&, const QString&, const void*, const void*) {}
};
