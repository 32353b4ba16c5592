// Which of two dotted service versions is the later one. The versions are
// compared part by part from the left: parts of digits as whole numbers of
// any length (so 1.10 is later than 1.9, 1.100 is not 2.0, and no number is
// too long), any other part as text. A missing or empty part counts as 0, so
// 1.2 and 1.2.0 are the same version and an empty version is the earliest.
#pragma once

#include <QString>

class ServiceVersion {
public:
    // Negative, 0 or positive as `a` is earlier than, the same as or later than `b`.
    static int compare(const QString& a, const QString& b);
    static bool isLater(const QString& a, const QString& b) { return compare(a, b) > 0; }
};
