#pragma once
// An arithmetic expression that cannot be evaluated: an operator short of
// operands, more closing than opening parentheses, a bare word, a call whose
// parentheses stay open. The `set` command that asked fails with it.

#include "engine/NorvikException.h"

class NorvikEvaluationException : public NorvikException {
public:
    using NorvikException::NorvikException;
};
