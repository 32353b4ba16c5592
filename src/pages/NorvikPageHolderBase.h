// The pages' half of NorvikPageHolder: what every holder class of a page type
// shares on top of the engine's handle. It builds the page (createPageObject),
// puts it on the page host, reads the page's command list into its toolbar,
// answers "showMessage" in the page's own message dialog and hands the other
// page-command names, and the submit check, to the page type.
//
// Holders are made by make_shared in the registered factory and then init()
// runs; the page keeps a weak reference back, since the page can stay on the
// host after its state (which owns the holder) is gone.
#pragma once

#include "engine/NorvikPageHolder.h"
#include "toolkit/Command.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

#include "pages/Portlet2.h"

class NorvikPageHolderBase : public NorvikPageHolder, public std::enable_shared_from_this<NorvikPageHolderBase> {
public:
    NorvikPageHolderBase(XmlNodePtr pageElement, std::shared_ptr<NorvikShowPageAction> action, NorvikScopePtr parameterScope,
        MobileServiceItem* serviceItem);
    // A page off the host (one that never reached it, or one its service
    // took off) goes with its holder.
    ~NorvikPageHolderBase() override;

    // The caption, the type's attributes, the page (createPageObject, initPage)
    // and the page's design-profile builder, in that order.
    void init() override;

    // The command numbers are checked first, so that a page whose list cannot
    // be read is reported before it joins the shown pages; then the page
    // title, the base's showing (wait box, current caption, shown list) and presentPage.
    void showPage() override;
    void releasePage() override;
    std::optional<int> getSubmitCommandId() const override;
    bool isValidPage() override;
    // "showMessage" here; any other name goes to the page type.
    bool runPageCommand(NorvikCommandRunner& runner, const QString& commandName, const NorvikScopePtr& parameterScope) override;

    Portlet2* page() const { return m_page.data(); }

    void setAttributes();
    virtual void setPageCustomAttributes(const XmlNode&) {}
    virtual void initPage();
    void androidCreatePageObject() {}
    void setDefaultCommand(int) {}

    // A toolbar command; the flag is not used and every command goes right.
    void addCommand(int id, const QString& caption, bool flag, int position);
    // Reads "generic"/"commands" into the page's toolbar and submit command.
    virtual void setPageCommands();
    // The ids only, no buttons.
    void androidInitDefaultCommands();
    bool androidHandleOnBackPressed();
    void dobackCommand();
    QString getPageCaption() const { return QString(); }
    Portlet2* androidGetPage() const { return page(); }
    CommandPtr getSubmitCommand() const;
    void pageCommandShowMessage(const NorvikScopePtr& scope);

protected:
    // Builds the type's page, keeps it as the generic page and lets it read its attributes.
    virtual void createPageObject() = 0;
    // For createPageObject: adopt a freshly built page.
    void adoptPage(Portlet2* page);
    // Whether a command of the list gets a toolbar button (list, menu and
    // gallery leave the default command off the toolbar).
    virtual bool commandGetsButton(int commandId, const XmlNode& commands) const;
    void presentPage() override;

private:
    // The numbers of a command list: each command's id in document order, and
    // the default and return command ids (an empty text counts as none).
    struct CommandNumbers {
        QList<int> ids;
        std::optional<int> defaultId;
        std::optional<int> returnId;
    };

    // The first child element "generic", then its first "commands"; null when either is missing.
    XmlNodePtr commandsElement() const;
    // Raises the number-format error for a number that is no decimal number.
    CommandNumbers readCommandNumbers(const XmlNode& commands) const;
    int readCommandNumber(const QString& text, const QString& what) const;
    // The page, whose view is off the host, is deleted.
    void discardPage();

    QPointer<Portlet2> m_page;
};
