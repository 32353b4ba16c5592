#include "pages/PageHolderRegistry.h"

#include "engine/NorvikPageHolderFactory.h"
#include "pages/NorvikFormPageHolder.h"
#include "pages/NorvikGalleryPageHolder.h"
#include "pages/NorvikImagePageHolder.h"
#include "pages/NorvikListviewPageHolder.h"
#include "pages/NorvikMapPageHolder.h"
#include "pages/NorvikMenuPageHolder.h"
#include "pages/NorvikMultiContentPageHolder.h"
#include "pages/NorvikSplashPageHolder.h"
#include "pages/NorvikTablePageHolder.h"
#include "pages/NorvikTextContentPageHolder.h"
#include "pages/NorvikTreeviewPageHolder.h"

namespace {

template <class Holder>
void registerHolder(const char* className)
{
    NorvikPageHolderFactory::registerHolder(QLatin1String(className),
        [](const XmlNodePtr& pageElement, const std::shared_ptr<NorvikShowPageAction>& action,
            const NorvikScopePtr& parameterScope, MobileServiceItem* serviceItem) -> NorvikPageHolderPtr {
            auto holder = std::make_shared<Holder>(pageElement, action, parameterScope, serviceItem);
            holder->init();
            return holder;
        });
}

} // namespace

void PageHolderRegistry::registerAll()
{
    registerHolder<NorvikSplashPageHolder>("NorvikSplashPageHolder");
    registerHolder<NorvikTextContentPageHolder>("NorvikTextContentPageHolder");
    registerHolder<NorvikMenuPageHolder>("NorvikMenuPageHolder");
    registerHolder<NorvikListviewPageHolder>("NorvikListviewPageHolder");
    registerHolder<NorvikGalleryPageHolder>("NorvikGalleryPageHolder");
    registerHolder<NorvikTreeviewPageHolder>("NorvikTreeviewPageHolder");
    registerHolder<NorvikFormPageHolder>("NorvikFormPageHolder");
    registerHolder<NorvikImagePageHolder>("NorvikImagePageHolder");
    registerHolder<NorvikMultiContentPageHolder>("NorvikMultiContentPageHolder");
    registerHolder<NorvikTablePageHolder>("NorvikTablePageHolder");
    registerHolder<NorvikMapPageHolder>("NorvikMapPageHolder");
}
