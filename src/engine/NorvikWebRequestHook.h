#pragma once
// Carries the runner's three web commands out with one NorvikWebRequestManager
// per command execution. install() puts it into the runner's web-command seam;
// the application does so at start-up.

#include "engine/NorvikWebCommandHook.h"

class NorvikWebRequestHook : public NorvikWebCommandHook {
public:
    static void install();

    void callWebRequestFromXML(NorvikCommandRunner& runner, const XmlNode& command, bool responseIsImage) override;
    void callWebServiceFromXML(NorvikCommandRunner& runner, const XmlNode& command) override;
};
