// The modal dialog over a running service's page, and the quit confirmation.
#include "DesignFixture.h"
#include "FakePortlet.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikSystemCommandHook.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/NorvikWorkflowEngine.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/MobileServiceItem.h"
#include "gen/PortalDbGenerator.h"
#include "platform/AlertView.h"
#include "platform/PlatformPaths.h"
#include "toolkit/Application.h"
#include "toolkit/ModalDialog.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/NorvikStyleManager.h"
#include "toolkit/ProfileMaker.h"
#include "toolkit/ZeltoLayoutItem.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

namespace {

// State 0's action maps okSignal and cancelSignal to the system commands okRan and cancelRan,
// which reach the recorder installed in SetUp.
const char* const kWorkflow = R"(<w><workflowActions><action stateId="0"><onSignals>
  <s name="okSignal"><doCommand><systemCommand commandName="okRan"/></doCommand></s>
  <s name="cancelSignal"><doCommand><systemCommand commandName="cancelRan"/></doCommand></s>
</onSignals></action></workflowActions></w>)";

// In "ask", the message text comes from $message. ok and cancel are the items showDialog names as
// the answer buttons, and help carries command id 9. "row" is a one-cell profile for the row test.
const char* const kProfiles = R"(<p>
  <profile name="ask" style="dialog">
    <box name="texts"><i name="message" style="text" text="$message"/></box>
    <box name="buttons"><i name="ok" style="button" text="تایید"/><i name="cancel" style="button" text="انصراف"/>
      <i name="help" style="button" text="راهنما" commandid="9"/></box>
  </profile>
  <profile name="row"><i name="cell" style="button"/></profile>
</p>)";
// The dialog is 200 by 120, and the centring checks below are computed from that size.
const char* const kStyles = R"(<s>
  <style name="dialog" width="200" height="120"/>
  <style name="text" width="180" height="60"/>
  <style name="button" width="60" height="30"/>
</s>)";

// Records the system commands that the dialog's signals run, and whether the
// covered page was still marked modal at that moment.
class SignalRecorder : public NorvikSystemCommandHook {
public:
    // Receives every system command run while the hook is installed; the scope, runner and item
    // arguments are ignored.
    void runSystemCommand(const QString& name, const NorvikScopePtr&, NorvikCommandRunner&, MobileServiceItem*) override
    {
        ran.append(name);
        // Reads the page's modal flag at the moment the signal runs; it records false when no page
        // is attached.
        modalWhileAnswering.append(page && page->hasModal());
    }
    QStringList ran;
    QList<bool> modalWhileAnswering;
    FakePortlet* page = nullptr;
};

} // namespace

class ModalDialogTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // Clears module objects left by earlier tests before this item's objects are created.
        NorvikModuleRuntime::reset();
        // The portal database is generated in the fixture's documents folder and set as the store
        // before any module objects exist.
        const QString store = documents.filePath(QStringLiteral("portalDB.sqlite"));
        generatePortalDb(store);
        DatabaseHelper::setStorePath(store);
        recorder = std::make_shared<SignalRecorder>();
        recorder->page = &page;
        // The hook is installed before the workflow is built, so every command the dialog's
        // signals run is recorded.
        NorvikSystemCommandHook::install(recorder);

        installDesign(QString::fromUtf8(kProfiles), QString::fromUtf8(kStyles));
        item = MobileServiceItem::create();
        item->setServerID(41);
        item->setContentType(MobileServiceItem::SERVICE_INTERNET);
        // The server id and content type are set before createObjects, which builds this item's
        // workflow from kWorkflow with an empty page list.
        NorvikModuleRuntime::createObjects(item.get(), QString::fromUtf8(kWorkflow), QStringLiteral("<pages/>"), QString());
        // Running state 0 yields the action whose signals the dialog raises. ASSERT ends the test
        // early if no action comes back.
        action = NorvikModuleRuntime::workflowEngine(item.get())->runState(0, nullptr);
        ASSERT_TRUE(action);
        scope = NorvikLocalVariableProvidor::init();
        scope->setVariable(QStringLiteral("$message"), NorvikVariableValue::fromString(QStringLiteral("ادامه می‌دهید؟")));
        // The runner wraps an empty doCommand together with the scope that carries $message and
        // the state-0 action; showDialog hands it to each dialog.
        runner = NorvikCommandRunner::init(NorvikXMLUtils::parseXMLFromString(QStringLiteral("<doCommand/>")), scope, action,
            item.get());
        // Registers the page as shown for this item, which is the page the dialog covers;
        // NoProfileOrNoPageShowsNothing clears this list to leave none.
        NorvikModuleRuntime::pageProvider(item.get())->addElementToShowedListPages(&page);
    }
    void TearDown() override
    {
        // The hook is removed before the runtime reset, so nothing run during teardown reaches the
        // recorder.
        NorvikSystemCommandHook::install(nullptr);
        NorvikModuleRuntime::reset();
        DesignTest::TearDown();
    }

    // The dialog is created with new and no parent, and the tests watch it through QPointer
    // because an answered or empty dialog is deleted later.
    ModalDialog* showDialog(const QString& profile = QStringLiteral("ask"))
    {
        auto* dialog = new ModalDialog(runner, scope, QStringLiteral("ok"), QStringLiteral("cancel"),
            QStringLiteral("okSignal"), QStringLiteral("cancelSignal"), profile, item.get());
        dialog->show();
        return dialog;
    }
    UIButton* buttonOf(const char* name)
    {
        // Always searches the "ask" profile. The static_cast assumes the element's defined object
        // is a ZeltoLayoutItem once the dialog has been built.
        auto* element = NorvikProfileManager::getInstance().findProfile(QStringLiteral("ask"))->findInChild(QString::fromUtf8(name));
        return static_cast<ZeltoLayoutItem*>(element->getDefineObject())->button();
    }
    // Runs pending deleteLater calls, so QPointer checks see objects that have already gone.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FakePortlet page { Portlet2Interface::PageKind::NorvikListviewPage };
    std::shared_ptr<SignalRecorder> recorder;
    MobileServiceItemPtr item;
    std::shared_ptr<NorvikWorkflowAction> action;
    NorvikScopePtr scope;
    NorvikCommandRunnerPtr runner;
};

TEST_F(ModalDialogTest, CentredOnThePageAndMarkingItModal)
{
    QPointer<ModalDialog> dialog = showDialog();
    // The dialog is centred on a 320 by 460 page: x = (320 - 200) / 2 = 60 and y = (460 - 120) / 2
    // = 170.
    EXPECT_EQ(dialog->frame(), QRectF(60, 170, 200, 120));
    EXPECT_EQ(dialog->parentWidget(), page.view());
    EXPECT_EQ(page.view()->subviews().last(), dialog.data());
    EXPECT_TRUE(page.hasModal());
    EXPECT_EQ(dialog->coveredPage(), &page);
    page.view()->show();
    savePicture(page.view(), QStringLiteral("modal-dialog"));

    // A leaf with a command id still runs the page's command; row selection is off.
    QTest::mousePress(buttonOf("help"), Qt::LeftButton);
    EXPECT_EQ(page.commands, QList<int> { 9 });
    // Pressing the message item must not reach the page as a row click.
    QTest::mousePress(buttonOf("message"), Qt::LeftButton);
    EXPECT_TRUE(page.rowClicks.isEmpty());
}

TEST_F(ModalDialogTest, ButtonsRaiseTheirSignalOnceAndClose)
{
    const struct {
        const char* button;
        const char* ran;
    } cases[] = { { "ok", "okRan" }, { "cancel", "cancelRan" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The recorder is shared across cases, so its lists are emptied before each one.
        recorder->ran.clear();
        recorder->modalWhileAnswering.clear();
        QPointer<ModalDialog> dialog = showDialog();
        UIButton* button = buttonOf(c.button);
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(recorder->ran, QStringList { QString::fromUtf8(c.ran) });
        EXPECT_EQ(recorder->modalWhileAnswering, QList<bool> { false }) << "the flag is cleared before the signal";
        EXPECT_FALSE(page.hasModal());
        ASSERT_TRUE(dialog);
        // Once answered, the dialog is detached from the page but stays alive until deferred
        // deletes run.
        EXPECT_EQ(dialog->parentWidget(), nullptr);
        // Answering again directly, in either way, must not raise a second signal.
        dialog->okClicked();
        dialog->cancelClicked();
        EXPECT_EQ(recorder->ran.size(), 1) << "an answered dialog answers no more";
        flushDeletes();
        EXPECT_FALSE(dialog);
    }
}

// While the dialog is up, rows built from a profile do not select; once it is
// answered, rows built afterwards do again.
TEST_F(ModalDialogTest, RowsBuiltUnderTheDialogDoNotSelect)
{
    const NorvikProfileElementPtr row = NorvikProfileManager::getInstance().findProfile(QStringLiteral("row"));
    UIView cell;
    showDialog();
    // Builds the row profile as row 2 into a 320 by 44 cell while the dialog is up. The button
    // pressed next is the one this build defined for the row's first child.
    ProfileMaker::initAsProfileName(&cell, *row, 320, 44, 0, scope, &page, 2);
    QTest::mousePress(static_cast<ZeltoLayoutItem*>(row->getChildAt(0)->getDefineObject())->button(), Qt::LeftButton);
    EXPECT_TRUE(page.rowClicks.isEmpty());

    QTest::mousePress(buttonOf("ok"), Qt::LeftButton);
    UIView later;
    // After the answer, the same profile is built again as row 5. The click reports 5, so the
    // pressed button belongs to this later build.
    ProfileMaker::initAsProfileName(&later, *row, 320, 44, 0, scope, &page, 5);
    QTest::mousePress(static_cast<ZeltoLayoutItem*>(row->getChildAt(0)->getDefineObject())->button(), Qt::LeftButton);
    EXPECT_EQ(page.rowClicks, QList<int> { 5 });
}

TEST_F(ModalDialogTest, NoProfileOrNoPageShowsNothing)
{
    // With an unknown profile name the dialog shows nothing and is scheduled for deletion.
    QPointer<ModalDialog> unknown = showDialog(QStringLiteral("nothing"));
    EXPECT_FALSE(page.hasModal()) << "no dialog, so the page is not left modal";
    flushDeletes();
    EXPECT_FALSE(unknown);

    // With no shown page left, the dialog has nothing to cover.
    NorvikModuleRuntime::pageProvider(item.get())->clearShowPages();
    QPointer<ModalDialog> noPage = showDialog();
    EXPECT_FALSE(page.hasModal());
    flushDeletes();
    EXPECT_FALSE(noPage);
}

TEST_F(ModalDialogTest, SampleDialogRenders)
{
    PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    // The managers are reset so that "dialog" is read from the sample files.
    NorvikProfileManager::resetForTesting();
    NorvikStyleManager::resetForTesting();
    QPointer<ModalDialog> dialog = showDialog(QStringLiteral("dialog"));
    ASSERT_TRUE(dialog);
    // The sample dialog is 260 by 146, centred at x = (320 - 260) / 2 = 30 and y = (460 - 146) / 2
    // = 157.
    EXPECT_EQ(dialog->frame(), QRectF(30, (460 - 146) / 2.0, 260, 146));
    page.view()->show();
    savePicture(page.view(), QStringLiteral("sample-dialog"));
}

TEST_F(ModalDialogTest, QuitConfirmation)
{
    QList<int> exits;
    // The handler records the exit status instead of quitting. It captures exits by reference, so
    // it must be removed before exits goes out of scope.
    Application::setQuitHandler([&exits](int status) { exits.append(status); });
    // Button 0 cancels and must reach no handler; button 1 confirms and quits with status 0.
    const struct {
        int button;
        QList<int> exits;
    } cases[] = { { 0, {} }, { 1, { 0 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        exits.clear();
        QPointer<AlertView> alert = Application::quitApp();
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->title().isEmpty());
        EXPECT_EQ(alert->message(), QStringLiteral("برای خروج اطمینان دارید؟"));
        EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("انصراف"));
        EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("تایید"));
        alert->buttonAtIndex(c.button)->click();
        EXPECT_EQ(exits, c.exits);
        flushDeletes();
        EXPECT_FALSE(alert) << "the alert closes either way";
    }
    // Removed while exits is still alive, since the handler holds a reference to it.
    Application::setQuitHandler(nullptr);
}
