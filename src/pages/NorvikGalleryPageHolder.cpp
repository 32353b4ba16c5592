#include "pages/NorvikGalleryPageHolder.h"

#include "foundation/ZeltoUtils.h"
#include "pages/NorvikGalleryPage.h"

void NorvikGalleryPageHolder::createPageObject()
{
    adoptPage(new NorvikGalleryPage(this));
}

bool NorvikGalleryPageHolder::commandGetsButton(int commandId, const XmlNode& commands) const
{
    return commandId != ZeltoUtils::toInt32(commands.getAttribute(this, QStringLiteral("defaultCommandId")), -1);
}
