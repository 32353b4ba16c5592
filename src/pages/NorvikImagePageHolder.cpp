#include "pages/NorvikImagePageHolder.h"

#include "pages/NorvikImagePage.h"

void NorvikImagePageHolder::createPageObject()
{
    adoptPage(new NorvikImagePage(this));
}
