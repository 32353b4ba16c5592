// The holder of the "multiContentPage" and "search" (and, through its subclass, "textPage") page: builds a NorvikMultiContentPage; the page type answers
// its own page commands and the submit check.
#pragma once

#include "pages/NorvikPageHolderBase.h"

class NorvikMultiContentPageHolder : public NorvikPageHolderBase {
public:
    using NorvikPageHolderBase::NorvikPageHolderBase;

protected:
    void createPageObject() override;
};
