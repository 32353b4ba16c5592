#include "pages/NorvikMultiContentPageHolder.h"

#include "pages/NorvikMultiContentPage.h"

void NorvikMultiContentPageHolder::createPageObject()
{
    adoptPage(new NorvikMultiContentPage(this));
}
