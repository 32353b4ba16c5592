#pragma once
// The seam for the three web commands (webRequestCall, webRequestImageCall,
// webServiceCall). The request manager that carries them out installs itself
// here; until then the commands do nothing.

#include "engine/XmlNode.h"

#include <memory>

class NorvikCommandRunner;

class NorvikWebCommandHook {
public:
    virtual ~NorvikWebCommandHook() = default;
    virtual void callWebRequestFromXML(NorvikCommandRunner& runner, const XmlNode& command, bool responseIsImage) = 0;
    virtual void callWebServiceFromXML(NorvikCommandRunner& runner, const XmlNode& command) = 0;

    static void install(std::shared_ptr<NorvikWebCommandHook> hook) { slot() = std::move(hook); }
    static NorvikWebCommandHook* installed() { return slot().get(); }

private:
    static std::shared_ptr<NorvikWebCommandHook>& slot()
    {
        static std::shared_ptr<NorvikWebCommandHook> hook;
        return hook;
    }
};
