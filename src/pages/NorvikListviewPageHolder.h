// The holder of the "listview" page: builds a NorvikListviewPage; the page type answers
// its own page commands and the submit check.
#pragma once

#include "pages/NorvikPageHolderBase.h"

class NorvikListviewPageHolder : public NorvikPageHolderBase {
public:
    using NorvikPageHolderBase::NorvikPageHolderBase;

protected:
    void createPageObject() override;
    // The default command is run by a row tap and gets no toolbar button.
    bool commandGetsButton(int commandId, const XmlNode& commands) const override;
};
