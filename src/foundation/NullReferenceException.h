// A call on a missing object: the foundation's helpers raise it for a null text
// where they need one. Callers that catch every failure of a command list catch
// it with the rest.
#pragma once

#include <QString>

#include <stdexcept>

class NullReferenceException : public std::runtime_error {
public:
    explicit NullReferenceException(const QString& what) : std::runtime_error(what.toStdString()) {}
};
