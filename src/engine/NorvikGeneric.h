#pragma once
// The base of every engine object of one running service (the engine, each
// entered state, each command runner, each page holder): it knows its service
// item and one variable scope, and resolves attribute texts against that scope.

#include "engine/NorvikLocalVariableProvidor.h"

#include <QString>

class MobileServiceItem;

class NorvikGeneric {
public:
    NorvikGeneric() = default;
    virtual ~NorvikGeneric() = default;
    NorvikGeneric(const NorvikGeneric&) = delete;
    NorvikGeneric& operator=(const NorvikGeneric&) = delete;

    void init(MobileServiceItem* serviceItem) { m_module = serviceItem; }
    void initWithModuleItem(MobileServiceItem* serviceItem) { m_module = serviceItem; }

    // The service item is not owned: the item owns the engine objects.
    MobileServiceItem* _module() const { return m_module; }
    void set_module(MobileServiceItem* serviceItem) { m_module = serviceItem; }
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

    MobileServiceItem* m_module = nullptr;
    NorvikScopePtr m_scope;
};
