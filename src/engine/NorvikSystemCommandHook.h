#pragma once
// The seam through which `systemCommand` reaches the portal's system-command
// runner. The portal installs its runner at start-up; with none installed a
// system command does nothing.

#include "engine/NorvikLocalVariableProvidor.h"

#include <QString>

#include <memory>

class MobileServiceItem;
class NorvikCommandRunner;

class NorvikSystemCommandHook {
public:
    virtual ~NorvikSystemCommandHook() = default;
    // The parameter scope is null when the binding failed. May raise; the
    // command runner then ends its list.
    virtual void runSystemCommand(const QString& commandName, const NorvikScopePtr& parameterScope,
        NorvikCommandRunner& commandRunner, MobileServiceItem* serviceItem) = 0;

    static void install(std::shared_ptr<NorvikSystemCommandHook> hook) { slot() = std::move(hook); }
    static NorvikSystemCommandHook* installed() { return slot().get(); }

private:
    static std::shared_ptr<NorvikSystemCommandHook>& slot()
    {
        static std::shared_ptr<NorvikSystemCommandHook> hook;
        return hook;
    }
};
