// The holder of the "splashPage" page: builds the splash page and its one
// picture item from the page element.
#pragma once

#include "pages/NorvikPageHolderBase.h"

class NorvikSplashPage;

class NorvikSplashPageHolder : public NorvikPageHolderBase {
public:
    using NorvikPageHolderBase::NorvikPageHolderBase;

    NorvikSplashPage* splashPage() const;
    // Reads the item's attributes; a malformed one leaves the page without an item.
    void setSplashImages(const XmlNode& pageElement);
    int getBackgroundColor() const { return m_backgroundColor; }

protected:
    void createPageObject() override;

private:
    int m_backgroundColor = 0;
};
