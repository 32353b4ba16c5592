#pragma once
// One variable scope: names to shared value objects. Names keep their
// leading "$" as written; a "$" reference finds a variable only by that exact
// name. Names are stored and looked up with PERSIAN YEH made ARABIC YEH, so a
// name declared with either yeh is found by a reference written with either.
//
// A command run in a loop looks its variables up by the same attribute texts
// on every pass, so the last few lookups are remembered by the text object
// asked with: a hash of the name cost more than the rest of such a pass.

#include "engine/NorvikVariableValue.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class NorvikLocalVariableProvidor;
using NorvikScopePtr = std::shared_ptr<NorvikLocalVariableProvidor>;

class NorvikLocalVariableProvidor {
public:
    static NorvikScopePtr init() { return std::make_shared<NorvikLocalVariableProvidor>(); }

    // An existing entry keeps its object and receives `value` by its own type;
    // otherwise `value` itself is stored. Raises on a null name or value.
    void setVariable(const QString& name, const NorvikVariableValuePtr& value);
    // Every entry of `other`, the same objects, replacing entries of the same name.
    void copyVariables(const NorvikLocalVariableProvidor* other);
    // Adds the declarations (children with raw `name` and `type`).
    void initVariablesFromXML(const XmlNode* varsElement);
    // "$name": the stored object or null; any other text (the empty text too):
    // a new string value holding it. Raises on a null text.
    NorvikVariableValuePtr getValueByXMLName(const QString& text) const;
    NorvikVariableValuePtr getVariable(const QString& name) const;
    QStringList getParamNames() const { return m_variables.keys(); }
    const QHash<QString, NorvikVariableValuePtr>& variables() const { return m_variables; }
    // Drops every entry; used when a service ends, to let go of the state
    // objects that refer to themselves through copies of their "$this".
    void clear();
    void printVars() const {}

private:
    struct Lookup {
        QString name;
        NorvikVariableValuePtr value;
    };

    NorvikVariableValuePtr find(const QString& name) const;
    void forgetLookups();

    QHash<QString, NorvikVariableValuePtr> m_variables;
    // Each holds its name, so no other text can come to have its address.
    mutable std::array<Lookup, 8> m_lookups;
    mutable size_t m_nextLookup = 0;
};
