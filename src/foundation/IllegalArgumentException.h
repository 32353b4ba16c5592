// An argument outside the range an operation accepts (a colour component, say).
#pragma once

#include <QString>

#include <stdexcept>

class IllegalArgumentException : public std::invalid_argument {
public:
    explicit IllegalArgumentException(const QString& what) : std::invalid_argument(what.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
