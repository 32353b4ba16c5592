// The holder of the "form" page: builds a NorvikFormPage; the page type answers
// its own page commands and the submit check.
#pragma once

#include "pages/NorvikPageHolderBase.h"

class NorvikFormPageHolder : public NorvikPageHolderBase {
public:
    using NorvikPageHolderBase::NorvikPageHolderBase;

protected:
    void createPageObject() override;
};
