// The page table and the holder factory. Page ids are kept and looked up
// with yeh normalised, like every other name of a service.

#include "engine/NorvikPageProvider.h"

#include "engine/NorvikException.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageHolderFactory.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/NorvikYeh.h"

#include <QCoreApplication>
#include <QSet>

#include <utility>

// createPageHolderFromType tests these in order against the element's tag name. Both
// multiContentPage and search map to the same holder class.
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

namespace {

// PERSIAN YEH made ARABIC YEH in UTF-8: both are two bytes.
QByteArray normalisedId(QByteArray id)
{
    if (id.contains("\xDB\x8C"))
        id.replace("\xDB\x8C", "\xD9\x8A");
    return id;
}

}

NorvikPageProvider::NorvikPageProvider()
    : m_pageWatch(std::make_unique<QObject>())
{
}

NorvikPageProvider::~NorvikPageProvider()
{
    // The watch goes first: a state let go below may take with it a page that
    // never reached the screen, whose destroyed() must not come back here.
    m_pageWatch.reset();
    m_statesOfPages.clear();
}

void NorvikPageProvider::set_module(MobileServiceItem* item)
{
    m_run = NorvikModuleRuntime::runOf(item);
}

void NorvikPageProvider::keepStateOfPage(QObject* page, const std::shared_ptr<NorvikShowPageAction>& state)
{
    // A page is registered once: a second state offered for the same page is ignored, so the first
    // one stays alive with it.
    if (!page || !state || m_statesOfPages.contains(page))
        return;
    m_statesOfPages.insert(page, state);
    // Making m_pageWatch the context ties this connection to it, so the connection ends when the
    // destructor resets the watch, before this provider is gone.
    QObject::connect(page, &QObject::destroyed, m_pageWatch.get(), [this, page] {
        // take removes the map's reference and hands it to the queued empty functor, which drops
        // it after running. With no application object, the state goes as this lambda returns.
        auto state = m_statesOfPages.take(page);
        // The state goes on the next pass of the loop, not inside the page's
        // destructor: its holder looks at the page as it goes.
        if (state && QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), [state] {}, Qt::QueuedConnection);
    });
}

QList<NorvikPageProvider::ShownPage> NorvikPageProvider::takeShownPages()
{
    QList<ShownPage> pages;
    // std::exchange empties the show list before the loop, so this provider lists none of these
    // pages afterwards. Pages already destroyed are skipped.
    for (const QPointer<QObject>& page : std::exchange(m_showlistPages, {})) {
        if (!page)
            continue;
        // Disconnecting here keeps a later destruction of the page from reaching this provider's
        // map, which no longer holds its state.
        QObject::disconnect(page.data(), &QObject::destroyed, m_pageWatch.get(), nullptr);
        pages.append({ page, m_statesOfPages.take(page.data()) });
    }
    return pages;
}

void NorvikPageProvider::adoptShownPages(const QList<ShownPage>& pages)
{
    for (const ShownPage& shown : pages) {
        if (!shown.page)
            continue;
        // Adopted pages go behind this provider's own, in the newest-first order takeShownPages
        // gave them.
        m_showlistPages.append(shown.page);
        if (!shown.state)
            continue;
        shown.state->setServiceRun(m_run);
        if (const NorvikPageHolderPtr& holder = shown.state->pageHolder())
            holder->setServiceRun(m_run);
        // Registering again connects destroyed() to this provider's watch, so the state lives
        // until its page goes.
        keepStateOfPage(shown.page.data(), shown.state);
    }
}

void NorvikPageProvider::prepare(const XmlNodePtr& root)
{
    if (!root)
        throw NorvikDefinitionException(QStringLiteral("the pages text is not XML"));
    // The table is built in locals and assigned only once every page has passed, so a page without
    // an id leaves the previous table untouched.
    XmlChildElements pages(*root);
    std::vector<QByteArray> ids;
    ids.reserve(size_t(pages.size()));
    for (int index = 0; index < pages.size(); ++index) {
        const QByteArray id = pages.attributeUtf8(index, "id");
        if (id.isNull())
            throw NorvikDefinitionException(QStringLiteral("a page without an id: ") + pages.node(index)->nodeName());
        ids.push_back(normalisedId(id));
    }
    m_pageElements = std::move(pages);
    m_pageIds = std::move(ids);
}

XmlNodePtr NorvikPageProvider::getPage(const QString& pageId) const
{
    const QByteArray id = NorvikYeh::normalise(pageId).toUtf8();
    // Searching from the end makes the last duplicate win: with the id home at indices 2 and 5,
    // element 5 is returned.
    for (int index = int(m_pageIds.size()) - 1; index >= 0; --index) {
        if (m_pageIds[size_t(index)] == id)
            return m_pageElements.node(index);
    }
    return nullptr;
}

int NorvikPageProvider::pageCount() const
{
    // Duplicates count once: the ids a, b, a give 2, though the table holds three elements.
    return int(QSet<QByteArray>(m_pageIds.begin(), m_pageIds.end()).size());
}

NorvikPageHolderPtr NorvikPageProvider::getHolder(const QString& pageId, const std::shared_ptr<NorvikShowPageAction>& action,
    const NorvikScopePtr& parameterScope)
{
    // A null id skips the lookup and raises the same error as an unknown one.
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
        // The first matching type name decides. An unregistered class gives null, and the factory
        // receives the element, action, scope and the service's item.
        return factory ? (*factory)(pageElement, action, parameterScope, _module()) : nullptr;
    }
    return nullptr;
}
