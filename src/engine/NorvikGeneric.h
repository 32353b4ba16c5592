#pragma once
// The base of every engine object of one running service (the engine, each
// entered state, each command runner, each page holder): it knows its service
// item (through the service's run) and one variable scope, and resolves
// attribute texts against that scope.

#include "engine/NorvikLocalVariableProvidor.h"
#include "engine/NorvikServiceRun.h"

#include <QString>

class MobileServiceItem;

class NorvikGeneric {
public:
    NorvikGeneric() = default;
    virtual ~NorvikGeneric() = default;
    NorvikGeneric(const NorvikGeneric&) = delete;
    NorvikGeneric& operator=(const NorvikGeneric&) = delete;

    // The object belongs to the run of the service that the item runs now.
    // What the engine builds for another object takes that object's run
    // instead (setServiceRun): released objects never find a run anew.
    void init(MobileServiceItem* serviceItem) { set_module(serviceItem); }
    void initWithModuleItem(MobileServiceItem* serviceItem) { set_module(serviceItem); }

    // The service item, while the service's run holds it: null once the
    // service's objects are released, when the item itself may be gone.
    MobileServiceItem* _module() const { return m_run ? m_run->item() : nullptr; }
    void set_module(MobileServiceItem* serviceItem);
    // The run of the service this object works for; null for the portal's
    // own work, outside any service.
    const NorvikServiceRunPtr& serviceRun() const { return m_run; }
    void setServiceRun(NorvikServiceRunPtr run) { m_run = std::move(run); }
    // The objects of the run this object works for have been released: none
    // of their commands runs and none of their pages shows any more.
    bool objectsReleased() const { return m_run && m_run->isReleased(); }
    const NorvikScopePtr& getLocalVariableProvidor() const { return m_scope; }
    const NorvikScopePtr& localVariableProvidor() const { return m_scope; }
    void setLocalVariableProvidor(NorvikScopePtr scope) { m_scope = std::move(scope); }
    void copyAllPropertiesTo(NorvikGeneric& other) const;

    // "$name": that variable's text (null when missing or textless); any other
    // text unchanged. Raises NorvikNullReferenceException for a "$" text with no scope.
    QString prepareXMLAttributeValue(const QString& text) const;
    // As above, but a reference to an image variable stays the "$" text.
    QString prepareXMLAttributeAsImageValue(const QString& text) const;
    // getValueByXMLName in this object's scope.
    NorvikVariableValuePtr getParamValue(const QString& text) const;
    virtual void setPageAttribute(const QString&, const QString&) {}

private:
    NorvikVariableValuePtr lookUp(const QString& reference) const;

    NorvikServiceRunPtr m_run;
    NorvikScopePtr m_scope;
};
