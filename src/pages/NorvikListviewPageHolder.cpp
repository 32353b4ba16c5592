#include "pages/NorvikListviewPageHolder.h"

#include "foundation/ZeltoUtils.h"
#include "pages/NorvikListviewPage.h"

void NorvikListviewPageHolder::createPageObject()
{
    adoptPage(new NorvikListviewPage(this));
}

bool NorvikListviewPageHolder::commandGetsButton(int commandId, const XmlNode& commands) const
{
    return commandId != ZeltoUtils::toInt32(commands.getAttribute(this, QStringLiteral("defaultCommandId")), -1);
}
