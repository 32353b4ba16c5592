// What the toolkit needs of an engine page (the page base of the pages layer
// implements it): the page's root view and the outlets the header and footer
// are built into, the modal flag, the two button actions that profile leaves
// bind to, and the page's exact class, which decides whether a leaf without a
// command id selects a row. Pages are QObjects, so the engine's list of shown
// pages can hand them back and a binding can tell when its page is gone.
#pragma once

#include <QObject>

class UIButton;
class UIScrollView;
class UIView;

class Portlet2Interface : public QObject {
    Q_OBJECT
public:
    // The exact class of the page; subclasses of the list and tree pages are Other.
    enum class PageKind { Other, NorvikListviewPage, NorvikTreeviewPage };

    using QObject::QObject;
    ~Portlet2Interface() override = default;

    virtual PageKind pageKind() const = 0;
    virtual UIView* view() const = 0;
    virtual UIScrollView* headerView() const = 0;
    virtual UIScrollView* footerView() const = 0;
    virtual UIScrollView* scvMain() const = 0;
    virtual UIView* tbrMain() const = 0;

    virtual bool hasModal() const = 0;
    virtual void setHasModal(bool modal) = 0;

    // Passes the sender's tag, a command id, to the page holder.
    virtual void menuActions2(UIButton* sender) = 0;
    // List and tree pages: selects the row whose index is the sender's tag.
    virtual void clickFromZeltoLayoutItem(UIButton* sender) = 0;
};
