// The page every engine page type derives from. It builds the page's frame in
// code (the content scroll view, the bottom toolbar with its image, the header
// with its picture and caption, the footer), gives it the common look
// (initTheme), turns the page's command bar into toolbar buttons (loadMenu),
// shows the one-button message dialog, and answers the rotation rule.
//
// Ownership: the page's root view exists from construction. Until the page is
// shown its holder owns it; once its view sits on the page host, the view owns
// the page (the page is a QObject child of its root view), so taking a page's
// view off the host and deleting it releases the page and everything on it.
//
// A page type builds its content in viewDidLoad, which runs once, the first
// time the holder shows the page (loadViewIfNeeded), after the holder has set
// the page's title.
#pragma once

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikLocalVariableProvidor.h"
#include "platform/DeviceInfo.h"
#include "toolkit/ActionBar.h"
#include "toolkit/Command.h"
#include "toolkit/Portlet2Interface.h"

#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AlertView;
class BarButtonItem;
class NorvikPageHolderBase;
class ProfileMaker;
class UIButton;
class UIImageView;
class UIScrollView;
class UITableView;
class UITableViewDataSource;
class UITextView;
class UIToolbar;
class UIView;

class Portlet2 : public Portlet2Interface {
    Q_OBJECT
public:
    // Heights of the outlets as the page's layout gives them, in points.
    static constexpr int kHeaderHeight = 50;
    static constexpr int kToolbarHeight = 44;
    static constexpr int kFooterHeight = 0;

    explicit Portlet2(NorvikPageHolderBase* holder);
    ~Portlet2() override;

    // What the toolkit reads and calls.
    PageKind pageKind() const override { return PageKind::Other; }
    UIView* view() const override { return m_view; }
    UIScrollView* headerView() const override { return m_headerView; }
    UIScrollView* footerView() const override { return m_footerView; }
    UIScrollView* scvMain() const override { return m_scvMain; }
    UIView* tbrMain() const override;
    bool hasModal() const override { return m_hasModal; }
    void setHasModal(bool modal) override { m_hasModal = modal; }
    void menuActions2(UIButton* sender) override;
    void clickFromZeltoLayoutItem(UIButton*) override {}

    // The same toolbar action, from a toolbar button item.
    void menuActions2(BarButtonItem* sender);
    // Unused by the toolbar: the right-menu command with the sender's tag goes to commandAction.
    void menuActions(UIButton* sender);

    // Builds the outlets and runs viewDidLoad, once.
    void loadViewIfNeeded();
    // The view fills the page area again, as it did when it loaded (a
    // service that finished its pages left them an empty frame).
    void fillPageArea();
    bool isViewLoaded() const { return m_viewLoaded; }

    // The common look; answers scvMain.
    UIScrollView* initTheme();
    // The toolbar from the command bar's right menu; with none, the toolbar leaves the page.
    void loadMenu();

    // An alert with no title, the text (an "@" key is looked up) and "تایید"; returns at once.
    AlertView* showMessageDialog(const QString& text);

    const QString& title() const { return m_title; }
    // Stores the title and, when there is one, shows it in the caption.
    void setPageTitle(const QString& text);
    virtual void setTitle(const QString&) {}
    QString getTTitle() const { return QStringLiteral(""); }
    virtual void close() {}

    // Command bar.
    ActionBar* menu() const { return m_menu.get(); }
    // The position is not used: every command goes to the right menu.
    void addCommand(const CommandPtr& command, int position);
    bool canAdd(const CommandPtr& command) const;
    void removeCommand(const CommandPtr& command, int right);
    void clearLeftMenuItems();
    void clearRightMenuItems();
    void clearCommands() { m_menu.reset(); }
    void addOptionsMenuItem();
    virtual void commandAction(const CommandPtr&) {}
    void setSubmitCommand(const CommandPtr& command);
    // None when the page has no command bar.
    CommandPtr getSubmitCommand() const;
    // The base gives no bar here; see menu() for the page's own.
    virtual ActionBar* getMenu() const { return nullptr; }

    // The recorded submit command id (−1 until set); no page runs it.
    int submitCommandId() const { return m_androidSubmitCommandId; }
    void setSubmitCommandId(int id) { m_androidSubmitCommandId = id; }
    int androidGetSubmitCommand() const { return m_androidSubmitCommandId; }
    void androidSetSubmitCommand(int id) { m_androidSubmitCommandId = id; }

    virtual int getWidth() const { return 0; }
    virtual int getHeight() const { return 0; }
    virtual int getHeaderHeight() const { return -1; }
    virtual void render() {}

    // Never upside down; any other orientation only while the settings allow rotation.
    virtual bool shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation) const;
    virtual void didRotateFromInterfaceOrientation(DeviceOrientation) {}
    virtual void willAnimateRotationToInterfaceOrientation(DeviceOrientation) {}
    virtual void willAnimateSecondHalfOfRotationFromInterfaceOrientation(DeviceOrientation) {}

    // The holder while its state runs; null once the state is gone (the page
    // may stay on the host after its state ended, and then runs nothing).
    NorvikPageHolderBase* holder() const { return m_holder.lock().get(); }
    ProfileMaker* profileMaker() const { return m_profileMaker.get(); }
    void setProfileMaker(std::unique_ptr<ProfileMaker> maker);
    const QString& pageStyle() const { return m_pageStyle; }
    const QString& containerStyle() const { return m_containerStyle; }
    void setPageStyle(const QString& style) { m_pageStyle = style; }
    void setContainerStyle(const QString& style) { m_containerStyle = style; }
    UIImageView* toolbarImage() const { return m_toolbarImage; }
    UIImageView* headerImage() const { return m_headerImage; }
    UITextView* captionLabel() const { return m_captionLabel; }
    UIToolbar* toolbar() const { return m_tbrMain; }

    // Hooks the holder calls for the page type's own part.
    // When the holder builds the page (its setPageCustomAttributes): read the type's attributes.
    virtual void readPageAttributes() {}
    // The holder's initPage, right after the page is built.
    virtual void initPage() {}
    // A page command name of the type; answers whether it was known.
    virtual bool runPageCommand(NorvikCommandRunner&, const QString&, const NorvikScopePtr&) { return false; }
    // May the page's submit command run.
    virtual bool isValidPage() { return true; }

    // Keeps an object alive exactly as long as this page.
    void keepUntilPageGoes(QObject* object);

    static int MessageFontColor() { return s_messageFontColor; }
    static void setMessageFontColor(int colour) { s_messageFontColor = colour; }

protected:
    // The page type's set-up; runs once, from loadViewIfNeeded.
    virtual void viewDidLoad() {}

    // The row pages' set-up: builds the rows, then sets the page's commands
    // whatever came of it, so that a failure leaves the page whole (no rows,
    // its toolbar); the failure is raised once the page is built.
    void loadRowsThenCommands(const std::function<void()>& buildRows);
    // The content view's frame moved to its own top, `heightShortfall` points
    // shorter (a negative shortfall reaches below it).
    static QRectF rowTableFrame(const UIScrollView* content, double heightShortfall);
    enum class RowTableSizing { FollowsContent, Fixed };
    // Puts a row table on the content view, clear, its rows from `dataSource`.
    static void placeRowTable(UITableView* table, UIScrollView* content, UITableViewDataSource* dataSource,
        RowTableSizing sizing);
    // Runs the command through the holder while the page's state runs.
    void runHolderCommand(const CommandPtr& command) const;
    // Runs the page's submit command, when it has one with an id.
    void runSubmitCommand() const;

private:
    void buildOutlets();
    void applyPageStyle();
    void showCaption();

    bool m_firstRender = true;
    bool m_hasLowMemory = false;
    QString m_title;
    QString m_pageStyle;
    QString m_containerStyle;
    int m_androidSubmitCommandId = -1;
    std::unique_ptr<ActionBar> m_menu;
    bool m_renderMenu = true;
    bool m_forceReRender = false;
    bool m_viewLoaded = false;

    UIView* m_view = nullptr;
    UIScrollView* m_scvMain = nullptr;
    UIToolbar* m_tbrMain = nullptr;
    UIImageView* m_toolbarImage = nullptr;
    UIScrollView* m_headerView = nullptr;
    UIImageView* m_headerImage = nullptr;
    UITextView* m_captionLabel = nullptr;
    UIScrollView* m_footerView = nullptr;
    std::unique_ptr<ProfileMaker> m_profileMaker;
    std::weak_ptr<NorvikPageHolderBase> m_holder;
    bool m_hasModal = false;

    static inline int s_messageFontColor = 0;
};
