// How the list view, tree view and gallery pages reach their rows: the data
// source named by the page element's "datasource" reference in the holder's
// scope, and row values read as decimal ids. What cannot be read raises a
// typed error instead of giving rows that mean nothing.
#pragma once

#include "engine/NorvikDataSource.h"

#include <QString>

class NorvikPageHolder;

class PageDataSource {
public:
    // The reference is read as written (only the yeh is normalised).
    // Raises NorvikNullReferenceException when it names no data source.
    static NorvikDataSourcePtr named(const NorvikPageHolder* holder);
    // A decimal signed 32-bit integer; raises NorvikNumberFormatException otherwise.
    static int parseId(const QString& text, const QString& what);
};
