// Why a table description could not be loaded: a number attribute that is not
// a number of its kind, a missing body or head, a row that needs more columns
// than the head has, a span that reaches past the table, a grid too large to
// make. The table page catches it and shows its empty document.
#pragma once

#include <QString>

#include <stdexcept>

class TableLoadException : public std::runtime_error {
public:
    explicit TableLoadException(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};
