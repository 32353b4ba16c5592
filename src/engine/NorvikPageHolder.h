#pragma once
// The engine's handle on one shown page. The pages layer derives one holder
// class per page type and registers a factory for it (NorvikPageHolderFactory);
// the engine only calls the operations below. A holder's scope is the
// parameter scope its page state bound from `pageOutputParams`; its page
// state is held weakly (the state owns the holder).

#include "engine/NorvikGeneric.h"
#include "engine/XmlNode.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class NorvikCommandRunner;
class NorvikShowPageAction;

class NorvikPageHolder : public NorvikGeneric {
public:
    NorvikPageHolder(XmlNodePtr pageElement, std::shared_ptr<NorvikShowPageAction> action, NorvikScopePtr parameterScope,
        MobileServiceItem* serviceItem);

    // Reads the page's caption through the holder (so "$" and "@" work); the
    // pages layer extends it to read its own attributes and build the page.
    // A holder built with no scope fails here at the first "$" reference.
    virtual void init();

    // Closes the wait box, sets the caption, puts the page at the front of the
    // service's shown-page list unless it is there, then presentPage().
    virtual void showPage();
    // The service's objects are released: the page leaves the host, if it is
    // there, and goes.
    virtual void releasePage() {}
    // The page's submit command id, when it has one.
    virtual std::optional<int> getSubmitCommandId() const { return std::nullopt; }
    virtual bool isValidPage() { return true; }
    // Answers whether the name was known. The base knows "showMessage".
    virtual bool runPageCommand(NorvikCommandRunner& runner, const QString& commandName, const NorvikScopePtr& parameterScope);

    // From the page: a command id (toolbar button, row tap, back command).
    virtual void doCommand(int commandId);
    // From the page: a signal; a failure while it is answered is dropped here.
    void sendSignal(const QString& name);
    void sendLoadSignal() {}
    void sendBeforeInitSignal() {}
    void sendAfterInitSignal() {}
    void sendBeforeActivateSignal() {}
    void sendAfterActivateSignal() {}
    void sendAfterRenderSignal() {}
    void sendAfterRenderHeaderSignal() {}

    std::shared_ptr<NorvikShowPageAction> action() const { return m_action.lock(); }
    const XmlNodePtr& xmlPage() const { return m_xmlPage; }
    QObject* genericPage() const { return m_genericPage; }
    void setGenericPage(QObject* page) { m_genericPage = page; }
    const QString& caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    int androidBackCommandId() const { return m_androidBackCommandId; }
    void setAndroidBackCommandId(int id) { m_androidBackCommandId = id; }

protected:
    // Adds the page's view to the page host (once) and brings it to the front.
    virtual void presentPage() {}

private:
    XmlNodePtr m_xmlPage;
    std::weak_ptr<NorvikShowPageAction> m_action;
    QPointer<QObject> m_genericPage;
    QString m_caption;
    int m_androidBackCommandId = -1;
};

using NorvikPageHolderPtr = std::shared_ptr<NorvikPageHolder>;
