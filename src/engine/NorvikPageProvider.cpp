// The page table and the holder factory. Page ids are kept and looked up
// with yeh normalised, like every other name of a service.

#include "engine/NorvikPageProvider.h"

#include "engine/NorvikException.h"
#include "engine/NorvikPageHolderFactory.h"
#include "engine/NorvikYeh.h"

const NorvikPageProvider::PageType NorvikPageProvider::kPageTypes[12] = {
    { "splashPage", "NorvikSplashPageHolder" },
    { "textPage", "NorvikTextContentPageHolder" },
    { "menu", "NorvikMenuPageHolder" },
    { "listview", "NorvikListviewPageHolder" },
    { "gallery", "NorvikGalleryPageHolder" },
    { "treeview", "NorvikTreeviewPageHolder" },
    { "form", "NorvikFormPageHolder" },
    { "imagePage", "NorvikImagePageHolder" },
    { "multiContentPage", "NorvikMultiContentPageHolder" },
    { "tablePage", "NorvikTablePageHolder" },
    { "mapPage", "NorvikMapPageHolder" },
    { "search", "NorvikMultiContentPageHolder" },
};

void NorvikPageProvider::prepare(const XmlNodePtr& root)
{
    if (!root)
        throw NorvikDefinitionException(QStringLiteral("the pages text is not XML"));
    QHash<QString, XmlNodePtr> pages;
    for (const auto& page : root->children()) {
        if (!page->isElement())
            continue;
        const QString id = page->getAttribute(QStringLiteral("id"));
        if (id.isNull())
            throw NorvikDefinitionException(QStringLiteral("a page without an id: ") + page->nodeName());
        pages.insert(NorvikYeh::normalise(id), page);
    }
    m_xmlPages = std::move(pages);
}

XmlNodePtr NorvikPageProvider::getPage(const QString& pageId) const
{
    return m_xmlPages.value(NorvikYeh::normalise(pageId));
}

NorvikPageHolderPtr NorvikPageProvider::getHolder(const QString& pageId, const std::shared_ptr<NorvikShowPageAction>& action,
    const NorvikScopePtr& parameterScope)
{
    const auto page = pageId.isNull() ? nullptr : getPage(pageId);
    if (!page)
        throw NorvikDefinitionException(QStringLiteral("no page with the id ") + pageId);
    return createPageHolderFromType(extractPageType(*page), action, page, parameterScope);
}

NorvikPageHolderPtr NorvikPageProvider::createPageHolderFromType(const QString& type,
    const std::shared_ptr<NorvikShowPageAction>& action, const XmlNodePtr& pageElement, const NorvikScopePtr& parameterScope)
{
    for (const auto& entry : kPageTypes) {
        if (type != QLatin1String(entry.typeName))
            continue;
        const auto* factory = NorvikPageHolderFactory::find(QLatin1String(entry.holderClass));
        return factory ? (*factory)(pageElement, action, parameterScope, m_module) : nullptr;
    }
    return nullptr;
}
