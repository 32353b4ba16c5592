// The holder of the "tablePage" page: builds a NorvikTablePage; the page type answers
// its own page commands and the submit check.
#pragma once

#include "pages/NorvikPageHolderBase.h"

class NorvikTablePageHolder : public NorvikPageHolderBase {
public:
    using NorvikPageHolderBase::NorvikPageHolderBase;

protected:
    void createPageObject() override;
};
