// What the crash-safety child saves and the test expects: the table names and
// the bytes of save N, a few pages long so that a save spans several pages of
// the store and a kill can land in the middle of one.
#pragma once

#include <QByteArray>
#include <QString>

namespace StoreWriterPayload {

inline const QString kCurrentTable = QStringLiteral("current");

inline QString tableName(int n)
{
    return QStringLiteral("t%1").arg(n);
}

inline QByteArray of(int n)
{
    QByteArray bytes = "save " + QByteArray::number(n) + ':';
    while (bytes.size() < 12000)
        bytes += QByteArray::number(n * 7919 + bytes.size());
    return bytes;
}

} // namespace StoreWriterPayload
