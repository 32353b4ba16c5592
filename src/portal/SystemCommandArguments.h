// How a system command reads and writes its arguments. The arguments of one
// call are the entries of its parameter scope, each bound from an
// `outputParams` child: a "$" value binds the caller's variable itself, any
// other value a new text holding it, and either way the bound value keeps the
// raw value text as its reference.
//
//   in            the bound value's text
//   integer in    that text read as a decimal integer
//   out           the variable the reference text names in the runner's scope
//                 gets the result; a literal names no variable and the result is lost
//   names target  the bound value's text itself names the receiving variable
//   in, indirect  the bound value's text taken once more as a reference: a "$"
//                 text gives that variable's text, any other text itself
#pragma once

#include "engine/NorvikLocalVariableProvidor.h"

#include <QString>

class NorvikCommandRunner;

class SystemCommandArguments {
public:
    // A null scope (its binding failed) reads as a call without arguments.
    SystemCommandArguments(const NorvikScopePtr& params, NorvikCommandRunner& runner);

    bool has(const QString& name) const;
    // The bound value; null when the call did not pass the argument.
    NorvikVariableValuePtr bound(const QString& name) const;
    // The bound text; null when not passed or textless.
    QString in(const QString& name) const;
    // Raises NorvikNullReferenceException when not passed and
    // NorvikNumberFormatException for a text that is no decimal integer.
    int inInt(const QString& name) const;
    // Null when not passed, or when the reference names no variable.
    QString inIndirect(const QString& name) const;

    // The variable an out argument names: null for a literal or an unknown
    // variable. Raises NorvikNullReferenceException when not passed.
    NorvikVariableValuePtr outTarget(const QString& name) const;
    void out(const QString& name, const QString& text) const;
    // The variable that the argument's text names in the runner's scope.
    // Raises NorvikNullReferenceException when not passed or when no variable
    // of that name exists.
    NorvikVariableValuePtr namedTarget(const QString& name) const;

    NorvikCommandRunner& runner() const { return m_runner; }
    const NorvikScopePtr& params() const { return m_params; }

private:
    NorvikVariableValuePtr required(const QString& name) const;

    NorvikScopePtr m_params;
    NorvikCommandRunner& m_runner;
};
