#pragma once
// The page definitions of one running service and the list of its pages on
// screen (newest first), and the holder factory that turns a page element
// into a page holder by the page's type name.
//
// The provider also keeps the state of every page the service has shown, for
// as long as that page exists. Nothing on screen holds it otherwise: the page
// refers to its holder weakly, the holder to its state, and the state's own
// "$this" to the state.

#include "engine/NorvikLocalVariableProvidor.h"
#include "engine/NorvikPageHolder.h"
#include "engine/NorvikServiceRun.h"
#include "engine/XmlChildElements.h"
#include "engine/XmlNode.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class MobileServiceItem;
class NorvikShowPageAction;

class NorvikPageProvider {
public:
    // The twelve page type names in the order the factory tests them, each
    // with its holder class.
    struct PageType {
        const char* typeName;
        const char* holderClass;
    };
    static const PageType kPageTypes[12];

    NorvikPageProvider();
    virtual ~NorvikPageProvider();
    NorvikPageProvider(const NorvikPageProvider&) = delete;
    NorvikPageProvider& operator=(const NorvikPageProvider&) = delete;

    // Fills the page table from the root of the pages text; raises
    // NorvikDefinitionException with no root or for a page without an id.
    void prepare(const XmlNodePtr& root);
    // Null when the table has no such page.
    XmlNodePtr getPage(const QString& pageId) const;
    static QString extractPageType(const XmlNode& pageElement) { return pageElement.nodeName(); }
    // Raises NorvikDefinitionException for a page id the table lacks.
    NorvikPageHolderPtr getHolder(const QString& pageId, const std::shared_ptr<NorvikShowPageAction>& action,
        const NorvikScopePtr& parameterScope);
    // Null for a type that matches no name, or whose class nobody registered.
    NorvikPageHolderPtr createPageHolderFromType(const QString& type, const std::shared_ptr<NorvikShowPageAction>& action,
        const XmlNodePtr& pageElement, const NorvikScopePtr& parameterScope);

    // A page on the host and the state that shows it (null when none is kept).
    struct ShownPage {
        QPointer<QObject> page;
        std::shared_ptr<NorvikShowPageAction> state;
    };

    QList<QPointer<QObject>>& getShowedListPages() { return m_showlistPages; }
    // The pages still on the host, newest first, with their states; this
    // provider no longer lists them, nor keeps their states.
    QList<ShownPage> takeShownPages();
    // Pages of the service's objects before these (built afresh while the
    // pages were on the host) become this provider's, behind its own, and
    // their states and holders work for this provider's run: the pages stay
    // the service's, and a back on any of them reaches the running service.
    void adoptShownPages(const QList<ShownPage>& pages);
    void addElementToShowedListPages(QObject* page) { m_showlistPages.prepend(page); }
    void clearShowPages() { m_showlistPages.clear(); }
    // Keeps the state alive until its page is destroyed or the service ends.
    void keepStateOfPage(QObject* page, const std::shared_ptr<NorvikShowPageAction>& state);
    void addVisitedPage(const NorvikPageHolderPtr&) {}
    QList<NorvikPageHolderPtr> getVisitedPages() const { return {}; }
    void setInstance(NorvikPageProvider*) {}

    // The service's item while its run holds it (see NorvikGeneric).
    MobileServiceItem* _module() const { return m_run ? m_run->item() : nullptr; }
    void set_module(MobileServiceItem* item);
    // The number of distinct page ids.
    int pageCount() const;

private:
    // The page elements and, by element index, each one's id with yeh
    // normalised, as UTF-8. A lookup runs along the ids from the last: a
    // service opens a page now and then, and an index built at every start
    // cost more than the lookups of a whole run.
    XmlChildElements m_pageElements;
    std::vector<QByteArray> m_pageIds;
    QList<QPointer<QObject>> m_showlistPages;
    NorvikServiceRunPtr m_run;
    // By page; a page is only a key here, never used through this pointer.
    QHash<QObject*, std::shared_ptr<NorvikShowPageAction>> m_statesOfPages;
    // The receiver of every page's destroyed(), so that those connections end
    // with the provider.
    std::unique_ptr<QObject> m_pageWatch;
};

using NorvikPageProviderPtr = std::shared_ptr<NorvikPageProvider>;
