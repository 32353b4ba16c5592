#pragma once
// The typed failures of the engine. Every failure inside a command list is
// one of these (or another std::exception from below); the command runner of
// that list catches it, shows the processing message and ends the list.

#include <QString>

#include <stdexcept>

class NorvikException : public std::runtime_error {
public:
    explicit NorvikException(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

// A call on a missing object: an absent text, an absent element, no scope.
class NorvikNullReferenceException : public NorvikException {
public:
    using NorvikException::NorvikException;
};

// A text that had to be a number of some kind and is not.
class NorvikNumberFormatException : public NorvikException {
public:
    using NorvikException::NorvikException;
};

// A definition that cannot be used: a missing state, a page id the pages text
// lacks, a malformed workflow text, a recursion past its bound.
class NorvikDefinitionException : public NorvikException {
public:
    using NorvikException::NorvikException;
};

// A run of command lists that went past its budget of time or commands
// (NorvikCommandBudget). Every command the run still starts raises it again,
// so every list of the run ends, not just the one it was first raised in.
class NorvikBudgetException : public NorvikException {
public:
    using NorvikException::NorvikException;
};
