#include "engine/NorvikWebRequestHook.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikWebRequestManager.h"

void NorvikWebRequestHook::install()
{
    NorvikWebCommandHook::install(std::make_shared<NorvikWebRequestHook>());
}

// The manager keeps the runner: the answer of a text request comes after the
// list has ended and still needs the runner's scope and state.
void NorvikWebRequestHook::callWebRequestFromXML(NorvikCommandRunner& runner, const XmlNode& command,
    bool responseIsImage)
{
    NorvikWebRequestManager::init(runner.shared_from_this())->callWebRequestFromXML(command, responseIsImage);
}

void NorvikWebRequestHook::callWebServiceFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    NorvikWebRequestManager::init(runner.shared_from_this())->callWebServiceFromXML(command);
}
