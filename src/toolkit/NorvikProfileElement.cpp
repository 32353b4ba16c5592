/*
 * Builds a tree of profile elements from parsed profile XML and answers queries over it.
 * init(node) copies a node's attributes, forces the orientation of any node that has children, and
 * recurses into each child in document order. findInChild searches depth first and records the hit
 * in the findElement field of every element it visits. getEditables walks the tree through
 * collectEditables and stops descending at each editable element.
 */
#include "toolkit/NorvikProfileElement.h"

#include "platform/UIView.h"

namespace {

// A node with children is a container: vertical when every child is itself a
// container, horizontal as soon as one child is a leaf. What the file wrote does
// not count.
QString forcedOrientation(const XmlNode& node)
{
    // Example: children [container, leaf] return horizontal at the second child; only children
    // that all have children of their own reach the vertical return.
    for (const XmlNodePtr& child : node.children()) {
        if (child->childCount() == 0)
            return NorvikProfileElement::kHorizontal;
    }
    return NorvikProfileElement::kVertical;
}

} // namespace

NorvikProfileElementPtr NorvikProfileElement::init(const XmlNode& node)
{
    auto element = init();
    element->name = node.getAttribute(QStringLiteral("name"));
    element->style = node.getAttribute(QStringLiteral("style"));
    element->text = node.getAttribute(QStringLiteral("text"));
    // Only a leaf keeps the orientation written in the file, which may be null. A container's
    // orientation attribute is ignored.
    element->orientation = node.childCount() > 0 ? forcedOrientation(node) : node.getAttribute(QStringLiteral("orientation"));
    element->commandid = node.getAttribute(QStringLiteral("commandid"));
    // Only the exact lower-case text "true" counts, so "True" or a missing attribute gives false.
    element->editable = node.getAttribute(QStringLiteral("editable")) == QLatin1String("true");
    for (const XmlNodePtr& child : node.children())
        element->childs.append(init(*child));
    return element;
}

NorvikProfileElement* NorvikProfileElement::findInChild(const QString& wanted)
{
    findElement = nullptr;
    // A null name on either side never matches. Two empty but non-null strings do match.
    if (!name.isNull() && !wanted.isNull() && name == wanted)
        findElement = this;
    // The loop stops at the first hit. Each child call overwrites that child's own findElement,
    // even when the child finds nothing.
    for (qsizetype i = 0; !findElement && i < childs.size(); ++i)
        findElement = childs.at(i)->findInChild(wanted);
    return findElement;
}

QList<NorvikProfileElementPtr> NorvikProfileElement::getEditables() const
{
    QList<NorvikProfileElementPtr> result;
    collectEditables(*this, result);
    return result;
}

// The starting element itself is never tested. For A > B(editable) > C(editable), only B is
// collected, because an editable child is appended and not descended into.
void NorvikProfileElement::collectEditables(const NorvikProfileElement& from, QList<NorvikProfileElementPtr>& into)
{
    for (const NorvikProfileElementPtr& child : from.childs) {
        if (child->editable)
            into.append(child);
        else
            collectEditables(*child, into);
    }
}

void NorvikProfileElement::dump() const
{
    for (const NorvikProfileElementPtr& child : childs)
        child->dump();
}
