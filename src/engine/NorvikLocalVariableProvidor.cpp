// A scope. Assignment into an existing name keeps the stored object (so every
// scope that shares it sees the change) and copies by that object's type.

#include "engine/NorvikLocalVariableProvidor.h"

#include "engine/NorvikException.h"
#include "engine/NorvikYeh.h"

void NorvikLocalVariableProvidor::setVariable(const QString& name, const NorvikVariableValuePtr& value)
{
    if (name.isNull())
        throw NorvikNullReferenceException(QStringLiteral("setVariable: no name"));
    if (!value)
        throw NorvikNullReferenceException(QStringLiteral("setVariable: no value for ") + name);
    const QString key = NorvikYeh::normalise(name);
    auto it = m_variables.find(key);
    if (it != m_variables.end()) {
        if (it->get() != value.get())
            (*it)->setValue(*value);
        return;
    }
    forgetLookups();
    m_variables.insert(key, value);
}

void NorvikLocalVariableProvidor::clear()
{
    forgetLookups();
    m_variables.clear();
}

void NorvikLocalVariableProvidor::forgetLookups()
{
    for (Lookup& lookup : m_lookups)
        lookup = {};
}

NorvikVariableValuePtr NorvikLocalVariableProvidor::find(const QString& name) const
{
    for (const Lookup& lookup : m_lookups) {
        if (lookup.name.constData() == name.constData() && lookup.name.size() == name.size() && !lookup.name.isNull())
            return lookup.value;
    }
    NorvikVariableValuePtr value = m_variables.value(NorvikYeh::normalise(name));
    m_lookups[m_nextLookup] = { name, value };
    m_nextLookup = (m_nextLookup + 1) % m_lookups.size();
    return value;
}

void NorvikLocalVariableProvidor::copyVariables(const NorvikLocalVariableProvidor* other)
{
    if (!other || other == this)
        return;
    forgetLookups();
    for (auto it = other->m_variables.cbegin(); it != other->m_variables.cend(); ++it)
        m_variables.insert(it.key(), it.value());
}

void NorvikLocalVariableProvidor::initVariablesFromXML(const XmlNode* varsElement)
{
    if (!varsElement)
        return;
    for (const auto& child : varsElement->children()) {
        const QString name = child->getAttribute(QStringLiteral("name"));
        if (!child->isElement() || name.isNull())
            continue;
        setVariable(name, NorvikVariableValue::init(NorvikVariableValue::getTypeFromString(child->getAttribute(QStringLiteral("type")))));
    }
}

NorvikVariableValuePtr NorvikLocalVariableProvidor::getValueByXMLName(const QString& text) const
{
    if (text.isNull())
        throw NorvikNullReferenceException(QStringLiteral("getValueByXMLName: no text"));
    if (text.startsWith(QLatin1Char('$')))
        return find(text);
    return NorvikVariableValue::fromString(text);
}

NorvikVariableValuePtr NorvikLocalVariableProvidor::getVariable(const QString& name) const
{
    return find(name);
}
