// The holder of the "textPage" page: a multi-content holder with nothing of its own.
#pragma once

#include "pages/NorvikMultiContentPageHolder.h"

class NorvikTextContentPageHolder : public NorvikMultiContentPageHolder {
public:
    using NorvikMultiContentPageHolder::NorvikMultiContentPageHolder;
};
