#pragma once
// The engine's XML front end (class operations only): texts to trees, the
// path walk over a tree held in a variable with the XML query commands built
// on it, and parameter binding of `outputParams`/`pageOutputParams` elements.

#include "engine/NorvikLocalVariableProvidor.h"
#include "engine/XmlNode.h"

#include <QString>

class MobileServiceItem;
class NorvikCommandRunner;

class NorvikXMLUtils {
public:
    // Bound on nested `path` steps of one walk; a walk past it fails.
    static constexpr int kMaxPathDepth = 64;

    // Never raise: any failure (a null text, text that is not well-formed,
    // a DTD, nesting too deep) gives a null tree. Whitespace-only text is dropped.
    // The text is read as the characters it holds: an encoding declaration
    // ("utf-16", "windows-1256") changes nothing.
    static XmlNodePtr parseXMLFromString(const QString& text);
    // The shipped resource "name.xml" read as UTF-8 text and parsed as above;
    // null when there is no such resource.
    static XmlNodePtr parseXML(const QString& name);

    // The node the path element addresses from `root`, or null. A walk whose
    // `path` steps nest past kMaxPathDepth raises NorvikDefinitionException,
    // which fails the command that walks it.
    static XmlNodePtr findPathFromXML(NorvikCommandRunner& runner, const XmlNodePtr& root, const XmlNode* pathElement);

    static void getChildCountFromXML(NorvikCommandRunner& runner, const XmlNode& command);
    static void getNodeValueFromXML(NorvikCommandRunner& runner, const XmlNode& command);
    static void getNodeFromXML(NorvikCommandRunner& runner, const XmlNode& command);
    static void getNodeNameFromXML(NorvikCommandRunner& runner, const XmlNode& command);
    static void setPathFromXML(NorvikCommandRunner& runner, const XmlNodePtr& command);
    static void convertFromXMLString(NorvikCommandRunner& runner, const XmlNode& command);

    // Binding with the running service's global variables.
    static NorvikScopePtr prepareOutputParams(const XmlNode* paramsElement, const NorvikScopePtr& callerScope,
        MobileServiceItem* serviceItem);
    // The binding itself; null when it fails (a "$" value the caller lacks, a
    // child without `value`), the parameters bound so far dropped too.
    static NorvikScopePtr prepareOutputParams(const XmlNode* paramsElement, const NorvikScopePtr& callerScope,
        bool includeGlobals, MobileServiceItem* serviceItem);

private:
    static XmlNodePtr walk(NorvikCommandRunner& runner, const XmlNodePtr& root, const XmlNode* pathElement, int depth);
    static XmlNodePtr queriedNode(NorvikCommandRunner& runner, const XmlNode& command);
    static NorvikVariableValuePtr queryTarget(NorvikCommandRunner& runner, const XmlNode& command);
};
