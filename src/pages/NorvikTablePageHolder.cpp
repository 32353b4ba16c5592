#include "pages/NorvikTablePageHolder.h"

#include "pages/NorvikTablePage.h"

void NorvikTablePageHolder::createPageObject()
{
    adoptPage(new NorvikTablePage(this));
}
