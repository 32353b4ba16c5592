// The holder of the "imagePage" page: builds a NorvikImagePage; the page type answers
// its own page commands and the submit check.
#pragma once

#include "pages/NorvikPageHolderBase.h"

class NorvikImagePageHolder : public NorvikPageHolderBase {
public:
    using NorvikPageHolderBase::NorvikPageHolderBase;

protected:
    void createPageObject() override;
};
