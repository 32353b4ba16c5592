// An MD5 digest that never digests; nothing in the system creates it.
#pragma once

#include <QByteArray>
#include <QString>

class MD5 {
public:
    explicit MD5(const QByteArray& = {}) {}
    QString doFinal() const { return QStringLiteral(""); }
    static QString toHex(const void*) { return QStringLiteral(""); }
};
