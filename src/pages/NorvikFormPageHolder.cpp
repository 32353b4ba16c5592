#include "pages/NorvikFormPageHolder.h"

#include "pages/NorvikFormPage.h"

void NorvikFormPageHolder::createPageObject()
{
    adoptPage(new NorvikFormPage(this));
}
