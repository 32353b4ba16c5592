#include "pages/NorvikTreeviewPageHolder.h"

#include "pages/NorvikTreeviewPage.h"

void NorvikTreeviewPageHolder::createPageObject()
{
    adoptPage(new NorvikTreeviewPage(this));
}
