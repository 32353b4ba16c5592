#pragma once
// One slot of a row being built, a sample or a set of values to store: a
// field name and its value. A null value is an absent one: a sample does not
// test it, and a row built from it reads as the empty text. The empty text is
// a value like any other.

#include <QList>
#include <QString>

struct NorvikDataSourceNameValue {
    QString fieldName;
    QString value;

    bool hasValue() const { return !value.isNull(); }
};

// One slot per field, in field order.
using NorvikDataSourceSlots = QList<NorvikDataSourceNameValue>;
