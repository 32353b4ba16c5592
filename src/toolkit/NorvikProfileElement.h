// One node of a design profile: a container (it has an orientation) or a leaf
// with a text, a style name and a command id. Texts are kept exactly as the
// file wrote them; "$" names and "@" keys are resolved when views are built.
// Elements are shared: the profile manager keeps them for the process, and
// pages that change a row profile clone the elements they change.
#pragma once

#include "engine/XmlNode.h"
#include "platform/UIView.h"
#include "toolkit/NorvikStyle.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class NorvikProfileElement;
using NorvikProfileElementPtr = std::shared_ptr<NorvikProfileElement>;

class NorvikProfileElement {
public:
    static inline const QString kVertical { QStringLiteral("vertical") };
    static inline const QString kHorizontal { QStringLiteral("horizontal") };

    // An empty element (every text absent, no children).
    static NorvikProfileElementPtr init() { return std::make_shared<NorvikProfileElement>(); }
    // An element and its subtree from one element of the profile file.
    static NorvikProfileElementPtr init(const XmlNode& node);

    int getChildCount() const { return int(childs.size()); }
    NorvikProfileElementPtr getChildAt(int index) const { return childs.value(index); }
    // Depth first, this element first; null when no element has that name.
    NorvikProfileElement* findInChild(const QString& name);
    // The editable elements below this one; an editable child is taken whole.
    QList<NorvikProfileElementPtr> getEditables() const;
    void dump() const;

    const QString& getName() const { return name; }
    void setName(const QString& v) { name = v; }
    const QString& getOrientation() const { return orientation; }
    void setOrientation(const QString& v) { orientation = v; }
    const QString& getStyle() const { return style; }
    void setStyle(const QString& v) { style = v; }
    const QString& getText() const { return text; }
    void setText(const QString& v) { text = v; }
    const QString& getCommandid() const { return commandid; }
    void setCommandid(const QString& v) { commandid = v; }
    bool getEditable() const { return editable; }
    void setEditable(bool v) { editable = v; }
    // The view last built for this element; null once that view is gone.
    UIView* getDefineObject() const { return defineObject.data(); }
    void setDefineObject(UIView* view) { defineObject = view; }
    const QList<NorvikProfileElementPtr>& getChilds() const { return childs; }
    void setChilds(const QList<NorvikProfileElementPtr>& v) { childs = v; }
    void addChild(const NorvikProfileElementPtr& child) { childs.append(child); }
    NorvikProfileElement* getFindElement() const { return findElement; }
    // A style object a page may attach to the element; nothing here reads or
    // sets it, and row copies leave it behind.
    const NorvikStylePtr& getStyleObject() const { return styleObject; }
    void setStyleObject(const NorvikStylePtr& v) { styleObject = v; }

private:
    static void collectEditables(const NorvikProfileElement& from, QList<NorvikProfileElementPtr>& into);

    QString name;
    QString orientation;
    QString style;
    QString text;
    QString commandid;
    bool editable = false;
    QPointer<UIView> defineObject;
    QList<NorvikProfileElementPtr> childs;
    NorvikProfileElement* findElement = nullptr;
    NorvikStylePtr styleObject;
};
