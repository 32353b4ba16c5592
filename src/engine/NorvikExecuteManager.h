#pragma once
// Carries out the control-flow commands `if`, `while`, `for` and `foreach`
// for one command runner. Every branch or loop body runs in a branch runner
// that shares the enclosing runner's variables, so a failure in it ends only
// that run of the body.

#include "engine/XmlNode.h"

#include <QString>

class NorvikCommandRunner;

class NorvikExecuteManager {
public:
    explicit NorvikExecuteManager(NorvikCommandRunner& commandRunner) : m_commandRunner(commandRunner) {}

    void runIf(NorvikCommandRunner& runner, const XmlNode& command);
    // Ends when the condition turns false or a pass of the body fails.
    void runWhile(const XmlNode& command);
    void runFor(const XmlNode& command);
    void runForEach(const XmlNode& command);
    void runSwitchCase(const QString&) {}
    bool checkSwitchCase(const QString&) const { return false; }

    NorvikCommandRunner& commandRunner() const { return m_commandRunner; }

private:
    NorvikCommandRunner& m_commandRunner;
};
