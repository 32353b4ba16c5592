// A text page class the system keeps; nothing creates it (the "textPage"
// holder shows a NorvikMultiContentPage).
#pragma once

#include "pages/NorvikMultiContentPage.h"

class NorvikTextContentPage : public NorvikMultiContentPage {
    Q_OBJECT
public:
    using NorvikMultiContentPage::NorvikMultiContentPage;
};
