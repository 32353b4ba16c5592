#pragma once
// An older text helper; nothing creates it.

#include <QString>

class MobileStringUtils {
public:
    static QString correctFarsiString(const QString&) { return QString(); }
};
