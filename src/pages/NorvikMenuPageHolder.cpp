#include "pages/NorvikMenuPageHolder.h"

#include "foundation/ZeltoUtils.h"
#include "pages/NorvikMenuPage.h"

void NorvikMenuPageHolder::createPageObject()
{
    adoptPage(new NorvikMenuPage(this));
}

bool NorvikMenuPageHolder::commandGetsButton(int commandId, const XmlNode& commands) const
{
    return commandId != ZeltoUtils::toInt32(commands.getAttribute(this, QStringLiteral("defaultCommandId")), -1);
}
