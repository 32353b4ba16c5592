// Parsing front end, the path walk and the XML query commands, and parameter
// binding. The parse entry points swallow every failure into "no tree"; the
// query commands raise only for a missing target or a path nested past its
// bound, which the runner reports.

#include "engine/NorvikXMLUtils.h"

#include "engine/GenericXmlParser.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikException.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/ZeltoUtils.h"
#include "platform/PlatformPaths.h"

#include <QFile>

XmlNodePtr NorvikXMLUtils::parseXMLFromString(const QString& text)
{
    if (text.isNull())
        return nullptr;
    try {
        return GenericXmlParser::parseXML(text, true);
    } catch (const std::exception&) {
        return nullptr;
    }
}

XmlNodePtr NorvikXMLUtils::parseXML(const QString& name)
{
    const QString path = PlatformPaths::instance().pathForResource(name, QStringLiteral("xml"));
    if (path.isNull())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return parseXMLFromString(QString::fromUtf8(file.readAll()));
}

XmlNodePtr NorvikXMLUtils::findPathFromXML(NorvikCommandRunner& runner, const XmlNodePtr& root, const XmlNode* pathElement)
{
    try {
        return walk(runner, root, pathElement, 0);
    } catch (const NorvikDefinitionException&) {
        throw;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// The first child of a path element stands for the root and is never read;
// the steps are the children after it.
XmlNodePtr NorvikXMLUtils::walk(NorvikCommandRunner& runner, const XmlNodePtr& root, const XmlNode* pathElement, int depth)
{
    if (depth > kMaxPathDepth)
        throw NorvikDefinitionException(QStringLiteral("XML path steps nested too deeply"));
    if (!root || !pathElement)
        return nullptr;
    XmlNodePtr current = root;
    const auto& steps = pathElement->children();
    for (qsizetype i = 1; i < steps.size() && current; ++i) {
        const XmlNode& step = *steps[i];
        if (!step.isElement())
            continue;
        if (step.nodeName() == QLatin1String("node")) {
            current = current->getChildNodeByTag(step.getAttribute(&runner, QStringLiteral("name")));
        } else if (step.nodeName() == QLatin1String("child")) {
            bool ok = false;
            const int index = step.getAttribute(&runner, QStringLiteral("index")).toInt(&ok, 10);
            current = (ok && index >= 0 && index < current->childCount()) ? current->children()[index] : nullptr;
        } else if (step.nodeName() == QLatin1String("path")) {
            const auto variable = runner.getParamValue(step.getAttribute(nullptr, QStringLiteral("pathVariable")));
            current = variable ? walk(runner, current, variable->getXmlPathValue().get(), depth + 1) : nullptr;
        }
    }
    return current;
}

NorvikVariableValuePtr NorvikXMLUtils::queryTarget(NorvikCommandRunner& runner, const XmlNode& command)
{
    const QString name = command.getAttribute(nullptr, QStringLiteral("toVariable"));
    if (name.isNull())
        throw NorvikNullReferenceException(QStringLiteral("%1: no toVariable").arg(command.nodeName()));
    auto target = runner.getParamValue(name);
    if (!target)
        throw NorvikNullReferenceException(QStringLiteral("%1: no variable %2").arg(command.nodeName(), name));
    return target;
}

XmlNodePtr NorvikXMLUtils::queriedNode(NorvikCommandRunner& runner, const XmlNode& command)
{
    const QString from = command.getAttribute(nullptr, QStringLiteral("fromXML"));
    if (from.isNull())
        throw NorvikNullReferenceException(QStringLiteral("%1: no fromXML").arg(command.nodeName()));
    const auto source = runner.getParamValue(from);
    if (!source || !source->getXmlValue())
        return nullptr;
    const auto path = command.getChildNodeByTag(QStringLiteral("path"));
    if (!path)
        return nullptr;
    return findPathFromXML(runner, source->getXmlValue(), path.get());
}

void NorvikXMLUtils::getChildCountFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    const auto target = queryTarget(runner, command);
    const auto node = queriedNode(runner, command);
    target->setIntValue(node ? node->childCount() : 0);
}

void NorvikXMLUtils::getNodeValueFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    const auto target = queryTarget(runner, command);
    const auto node = queriedNode(runner, command);
    QString text = QStringLiteral("");
    if (node && node->childCount() > 0 && !node->children().first()->isElement())
        text = node->children().first()->nodeValue();
    target->setStringValue(text.isNull() ? QStringLiteral("") : text);
}

void NorvikXMLUtils::getNodeFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    const auto target = queryTarget(runner, command);
    target->setXmlValue(queriedNode(runner, command));
}

void NorvikXMLUtils::getNodeNameFromXML(NorvikCommandRunner& runner, const XmlNode& command)
{
    const auto target = queryTarget(runner, command);
    const QString from = command.getAttribute(nullptr, QStringLiteral("nodeVariable"));
    if (from.isNull())
        throw NorvikNullReferenceException(QStringLiteral("xmlGetNodeName: no nodeVariable"));
    const auto source = runner.getParamValue(from);
    const XmlNode* node = source ? source->getXmlValue().get() : nullptr;
    const QString name = node ? node->nodeName() : QString();
    target->setStringValue(name.isNull() ? QStringLiteral("") : name);
}

void NorvikXMLUtils::setPathFromXML(NorvikCommandRunner& runner, const XmlNodePtr& command)
{
    queryTarget(runner, *command)->setXmlPathValue(command);
}

void NorvikXMLUtils::convertFromXMLString(NorvikCommandRunner& runner, const XmlNode& command)
{
    QString text = command.getAttribute(&runner, QStringLiteral("fromString"));
    if (text.isNull())
        return;
    if (text.isEmpty()) {
        ZeltoUtils::showMessageDialog(QStringLiteral("خطا در اتصال به سرور مورد نظر"));
        return;
    }
    const qsizetype start = text.indexOf(QLatin1Char('<'));
    if (start >= 1)
        text = text.mid(start);
    const auto root = parseXMLFromString(text);
    if (!root)
        throw NorvikDefinitionException(QStringLiteral("xmlConvertFromXMLString: the text is not XML"));
    queryTarget(runner, command)->setXmlValue(root);
}

NorvikScopePtr NorvikXMLUtils::prepareOutputParams(const XmlNode* paramsElement, const NorvikScopePtr& callerScope,
    MobileServiceItem* serviceItem)
{
    return prepareOutputParams(paramsElement, callerScope, true, serviceItem);
}

NorvikScopePtr NorvikXMLUtils::prepareOutputParams(const XmlNode* paramsElement, const NorvikScopePtr& callerScope,
    bool includeGlobals, MobileServiceItem* serviceItem)
{
    try {
        auto scope = NorvikLocalVariableProvidor::init();
        if (includeGlobals) {
            if (auto engine = NorvikModuleRuntime::workflowEngine(serviceItem))
                scope->copyVariables(engine->getLocalVariableProvidor().get());
        }
        if (!paramsElement)
            return scope;
        for (const auto& child : paramsElement->children()) {
            if (!child->isElement())
                continue;
            const QString name = child->getAttribute(nullptr, QStringLiteral("name"));
            const QString value = child->getAttribute(nullptr, QStringLiteral("value"));
            if (!callerScope)
                throw NorvikNullReferenceException(QStringLiteral("binding without a caller scope"));
            auto object = callerScope->getValueByXMLName(value);
            if (!object)
                throw NorvikNullReferenceException(QStringLiteral("binding: no variable %1").arg(value));
            object->setVariableValue(value);
            scope->setVariable(name, object);
        }
        return scope;
    } catch (const std::exception&) {
        return nullptr;
    }
}
