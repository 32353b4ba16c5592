// The page holders and the page base: the factory by page type name, the
// command list read into the toolbar, toolbar taps reaching the workflow with
// the submit check, showing pages (caption, shown list, front), the message
// dialog and "showMessage", the rotation rule, and page lifetime.

#include "PageFixture.h"

#include "engine/NorvikPageHolderFactory.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikFormPageHolder.h"
#include "pages/NorvikGalleryPageHolder.h"
#include "pages/NorvikImagePageHolder.h"
#include "pages/NorvikListviewPageHolder.h"
#include "pages/NorvikMapPageHolder.h"
#include "pages/NorvikMenuPageHolder.h"
#include "pages/NorvikMultiContentPageHolder.h"
#include "pages/NorvikSplashPage.h"
#include "pages/NorvikSplashPageHolder.h"
#include "pages/NorvikTablePageHolder.h"
#include "pages/NorvikTextContentPageHolder.h"
#include "pages/NorvikTreeviewPageHolder.h"
#include "pages/UIToolbar.h"
#include "platform/AlertView.h"
#include "platform/UIView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "support/Waits.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

QString workflow(const QString& globals, const QString& states)
{
    return QStringLiteral("<workflow><globalVars><v name='$log' type='string'/>%1</globalVars><workflowActions>%2"
                          "</workflowActions></workflow>")
        .arg(globals, states);
}

// A page that stands for any page type: its set-up is the common one, its
// submit check answers what the page element's "valid" says, and it records
// the page commands it is asked.
class ProbePage : public Portlet2 {
public:
    using Portlet2::Portlet2;
    void readPageAttributes() override { valid = holder()->xmlPage()->getAttribute(QStringLiteral("valid")) != QLatin1String("false"); }
    bool isValidPage() override
    {
        ++validations;
        return valid;
    }
    bool runPageCommand(NorvikCommandRunner&, const QString& name, const NorvikScopePtr&) override
    {
        asked.append(name);
        return name == QLatin1String("probe");
    }

    bool valid = true;
    int validations = 0;
    QStringList asked;

protected:
    void viewDidLoad() override
    {
        initTheme();
        if (auto* pageHolder = holder())
            pageHolder->setPageCommands();
    }
};

class ProbeHolder : public NorvikPageHolderBase {
public:
    using NorvikPageHolderBase::NorvikPageHolderBase;

protected:
    void createPageObject() override { adoptPage(new ProbePage(this)); }
};

class PageHolderTest : public PageTest {
protected:
    // "probe" pages: the form type name shows a ProbePage.
    void registerProbe()
    {
        NorvikPageHolderFactory::registerHolder(QStringLiteral("NorvikFormPageHolder"),
            [](const XmlNodePtr& page, const std::shared_ptr<NorvikShowPageAction>& action, const NorvikScopePtr& scope,
                MobileServiceItem* serviceItem) -> NorvikPageHolderPtr {
                auto holder = std::make_shared<ProbeHolder>(page, action, scope, serviceItem);
                holder->init();
                return holder;
            });
    }
    NorvikPageHolderBase* frontHolder() const { return frontPage() ? frontPage()->holder() : nullptr; }
};

} // namespace

TEST_F(PageHolderTest, FactoryBuildsTheHolderOfEachPageTypeName)
{
    load(workflow({}, QStringLiteral("<action stateId='0'/>")), QStringLiteral("<pages/>"));
    auto* provider = NorvikModuleRuntime::pageProvider(item.get());
    ASSERT_TRUE(provider);
    using Is = std::function<bool(NorvikPageHolder*)>;
    auto is = [](auto* typed) { return Is([](NorvikPageHolder* h) { return dynamic_cast<decltype(typed)>(h) != nullptr; }); };
    const struct {
        const char* type;
        Is holderClass; // empty: no holder
    } cases[] = {
        { "splashPage", is((NorvikSplashPageHolder*)nullptr) },
        { "textPage", is((NorvikTextContentPageHolder*)nullptr) },
        { "menu", is((NorvikMenuPageHolder*)nullptr) },
        { "listview", is((NorvikListviewPageHolder*)nullptr) },
        { "gallery", is((NorvikGalleryPageHolder*)nullptr) },
        { "treeview", is((NorvikTreeviewPageHolder*)nullptr) },
        { "form", is((NorvikFormPageHolder*)nullptr) },
        { "imagePage", is((NorvikImagePageHolder*)nullptr) },
        { "multiContentPage", is((NorvikMultiContentPageHolder*)nullptr) },
        { "search", is((NorvikMultiContentPageHolder*)nullptr) },
        { "tablePage", is((NorvikTablePageHolder*)nullptr) },
        { "mapPage", is((NorvikMapPageHolder*)nullptr) },
        { "SplashPage", {} },
        { "calendar", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const XmlNodePtr element = NorvikXMLUtils::parseXMLFromString(
            QStringLiteral("<%1 id='p' caption='عنوان'/>").arg(QLatin1String(c.type)));
        ASSERT_TRUE(element);
        NorvikPageHolderPtr holder;
        ASSERT_NO_THROW(holder = provider->createPageHolderFromType(QLatin1String(c.type), nullptr, element,
                            NorvikLocalVariableProvidor::init()));
        if (!c.holderClass) {
            EXPECT_FALSE(holder);
            continue;
        }
        ASSERT_TRUE(holder);
        EXPECT_TRUE(c.holderClass(holder.get()));
        EXPECT_EQ(holder->caption(), QStringLiteral("عنوان"));
        auto* page = qobject_cast<Portlet2*>(holder->genericPage());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->holder(), holder.get());
        EXPECT_TRUE(page->profileMaker());
        EXPECT_FALSE(page->isViewLoaded());
        // "textPage" is a multi-content holder with nothing of its own.
        if (QLatin1String(c.type) == QLatin1String("textPage")) {
            EXPECT_TRUE(dynamic_cast<NorvikMultiContentPageHolder*>(holder.get()));
        }
    }
}

TEST_F(PageHolderTest, SetPageCommandsFillsTheToolbarFromTheCommandList)
{
    const struct {
        const char* name;
        const char* generic;
        QList<int> toolbar;
        int submitCommand; // −1: none
        int submitCommandId;
        int backCommandId;
        bool toolbarOnPage;
    } cases[] = {
        { "left and right", "<commands><c id='1' caption='یک' position='left'/><c id='2' caption='دو'/><c id='3' caption='سه'/></commands>",
            { 1, 3, 2 }, -1, 0, -1, true },
        { "hidden", "<commands><c id='1' caption='یک' position='left'/><c id='2' caption='دو'/><c id='3' caption='سه' hidden='true'/></commands>",
            { 1, 2 }, -1, 0, -1, true },
        { "default and return", "<commands defaultCommandId='5' returnCommandId='9'><c id='5' caption='ثبت'/></commands>",
            { 5 }, 5, 5, 9, true },
        { "empty default and return ids count as none", "<commands defaultCommandId='' returnCommandId=''><c id='5' caption='ثبت'/></commands>",
            { 5 }, -1, 0, -1, true },
        { "commands lists none", "<commands/>", {}, -1, 0, -1, false },
        { "no commands element", "", {}, -1, -1, -1, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(workflow({}, QStringLiteral("<showPage stateId='0' pageId='s'/>")),
            QStringLiteral("<pages><splashPage id='s' caption='صفحه'><generic>%1</generic></splashPage></pages>")
                .arg(QString::fromUtf8(c.generic)));
        Portlet2* page = frontPage();
        ASSERT_TRUE(page);
        EXPECT_EQ(toolbarIds(page), c.toolbar);
        const CommandPtr submit = page->getSubmitCommand();
        EXPECT_EQ(submit ? submit->getID() : -1, c.submitCommand);
        EXPECT_EQ(page->submitCommandId(), c.submitCommandId);
        EXPECT_EQ(page->holder()->androidBackCommandId(), c.backCommandId);
        EXPECT_EQ(page->toolbar()->parentWidget() != nullptr, c.toolbarOnPage);
        const qreal contentHeight = 480 - Portlet2::kHeaderHeight - (c.toolbarOnPage ? Portlet2::kToolbarHeight : 0);
        EXPECT_EQ(page->scvMain()->frame().height(), contentHeight);
        if (c.toolbar.size() == 1) {
            EXPECT_EQ(page->toolbar()->buttonAt(0)->width(), 160); // half the screen
        }
        savePicture(QStringLiteral("commands-") + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        NorvikModuleRuntime::reset();
    }
}

// A command number that is no number: the processing message, and the page
// never joins the shown pages (nor the host), so nothing unseen is left behind.
TEST_F(PageHolderTest, CommandNumbersThatAreNoNumbersAreReportedBeforeThePageIsShown)
{
    const struct {
        const char* name;
        const char* commands;
    } cases[] = {
        { "return id", "<commands returnCommandId='x'><c id='5' caption='ثبت'/></commands>" },
        { "default id", "<commands defaultCommandId='5a'><c id='5' caption='ثبت'/></commands>" },
        { "command id", "<commands><c id='یک' caption='ثبت'/></commands>" },
    };
    const QString states = QStringLiteral(
        "<showPage stateId='0' pageId='a'><onCommands><c id='1'><doCommand><goto stateId='1'/></doCommand></c>"
        "</onCommands></showPage><showPage stateId='1' pageId='s'/>");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeMessages();
        start(workflow({}, states),
            QStringLiteral("<pages><splashPage id='a' caption='اول'><generic><commands><c id='1' caption='بعد'/>"
                           "</commands></generic></splashPage>"
                           "<splashPage id='s' caption='دوم'><generic>%1</generic></splashPage></pages>")
                .arg(QString::fromUtf8(c.commands)));
        Portlet2* first = frontPage();
        ASSERT_TRUE(first);
        const auto onHost = [&] { return host->contentView()->findChildren<UIView*>(QString(), Qt::FindDirectChildrenOnly); };
        const QList<UIView*> before = onHost();
        ASSERT_TRUE(tapToolbar(first, 1));
        EXPECT_EQ(failureMessages(), 1);
        EXPECT_EQ(shownPages(), QList<Portlet2*>({ first }));
        EXPECT_EQ(onHost(), before);
        NorvikModuleRuntime::reset();
    }
}

TEST_F(PageHolderTest, ToolbarTapsReachOnCommandsAndTheSubmitCommandWaitsForAValidPage)
{
    registerProbe();
    const QString states = QStringLiteral(
        "<showPage stateId='0' pageId='%1'><onCommands>"
        "<c id='5'><doCommand><set variable='$log' value='submitted'/></doCommand></c>"
        "<c id='6'><doCommand><set variable='$log' value='six'/></doCommand></c>"
        "<c id='7'><doCommand><set variable='$log' value='back'/></doCommand></c>"
        "</onCommands></showPage>");
    const QString pages = QStringLiteral(
        "<pages><form id='bad' valid='false'>%1</form><form id='good'>%1</form></pages>")
                              .arg(QStringLiteral("<generic><commands defaultCommandId='5' returnCommandId='7'>"
                                                  "<c id='5' caption='ثبت'/><c id='6' caption='دیگر'/><c id='8' caption='بی‌کار'/>"
                                                  "</commands></generic>"));
    const struct {
        const char* page;
        int tap;
        QString log;
        int validations;
    } cases[] = {
        { "bad", 6, QStringLiteral("six"), 0 },
        { "bad", 5, QStringLiteral(""), 1 },
        { "good", 5, QStringLiteral("submitted"), 1 },
        { "good", 8, QStringLiteral(""), 0 }, // no onCommands entry: nothing happens
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + std::to_string(c.tap));
        start(workflow({}, states.arg(QLatin1String(c.page))), pages);
        auto* page = frontPageAs<ProbePage>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(tapToolbar(page, c.tap));
        EXPECT_EQ(globalText(QStringLiteral("$log")), c.log);
        EXPECT_EQ(page->validations, c.validations);
        EXPECT_EQ(failureMessages(), 0);
        NorvikModuleRuntime::reset();
    }

    start(workflow({}, states.arg(QStringLiteral("good"))), pages);
    ASSERT_TRUE(frontHolder());
    EXPECT_TRUE(frontHolder()->androidHandleOnBackPressed());
    EXPECT_EQ(globalText(QStringLiteral("$log")), QStringLiteral("back"));
}

TEST_F(PageHolderTest, ShowPageSetsTheCaptionAndPutsThePageInFront)
{
    const QString arabic = QStringLiteral("دفتر %1 و %2").arg(QChar(0x064A), QChar(0x0643)); // Arabic yeh and kaf
    const QString persian = QStringLiteral("دفتر %1 و %2").arg(QChar(0x06CC), QChar(0x06A9));
    registerProbe();
    start(workflow({},
              QStringLiteral("<showPage stateId='0' pageId='a'><onCommands><c id='1'><doCommand><goto stateId='1'/></doCommand></c>"
                             "</onCommands></showPage><showPage stateId='1' pageId='b'/>")),
        QStringLiteral("<pages><form id='a' caption='%1'><generic><commands><c id='1' caption='بعد'/></commands></generic>"
                       "</form><form id='b' caption='دوم'/></pages>")
            .arg(arabic));
    Portlet2* first = frontPage();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title(), arabic);
    EXPECT_EQ(first->captionLabel()->text(), persian);
    EXPECT_EQ(ZeltoUtils::getCurrentPageCaption(), arabic);
    EXPECT_EQ(first->view()->parentWidget(), host->contentView());
    savePicture(QStringLiteral("caption"));

    ASSERT_TRUE(tapToolbar(first, 1));
    Portlet2* second = frontPage();
    ASSERT_NE(second, first);
    EXPECT_EQ(shownPages(), QList<Portlet2*>({ second, first }));
    EXPECT_EQ(second->captionLabel()->text(), QStringLiteral("دوم"));
    EXPECT_EQ(ZeltoUtils::getCurrentPageCaption(), QStringLiteral("دوم"));
    EXPECT_EQ(host->contentView()->children().last(), second->view());

    // The first holder shown again: one entry, brought to the front.
    first->holder()->showPage();
    EXPECT_EQ(shownPages().size(), 2);
    EXPECT_EQ(host->contentView()->children().last(), first->view());
    EXPECT_EQ(ZeltoUtils::getCurrentPageCaption(), arabic);
}

TEST_F(PageHolderTest, ShowMessagePageCommandShowsTheTextAndClosesTheBoxes)
{
    registerProbe();
    start(workflow(QStringLiteral("<v name='$page' type='action'/><v name='$msg' type='string'/><v name='$known' type='string'/>"),
              QStringLiteral("<showPage stateId='0' pageId='p'><doCommand><set variable='$page' value='$this'/></doCommand>"
                             "<onCommands><c id='1'><doCommand><set variable='$msg' value='پرونده ثبت شد'/>"
                             "<pageCommand page='$page' commandName='showMessage'><outputParams><p name='msg' value='$msg'/>"
                             "</outputParams></pageCommand>"
                             "<pageCommand page='$page' commandName='probe'/><pageCommand page='$page' commandName='other'/>"
                             "</doCommand></c></onCommands></showPage>")),
        QStringLiteral("<pages><form id='p'/></pages>"));
    auto* page = frontPageAs<ProbePage>();
    ASSERT_TRUE(page);
    ZeltoUtils::showWaiting();
    ZeltoUtils::showWaitingAfterWait();
    ASSERT_TRUE(ZeltoUtils::waitBox() && ZeltoUtils::waitBox()->isVisible());
    page->holder()->doCommand(1);
    EXPECT_TRUE(messages().contains(QStringLiteral("پرونده ثبت شد")));
    EXPECT_FALSE(ZeltoUtils::waitBox()->isVisible());
    // "showMessage" is the holder's; the other names go to the page type.
    EXPECT_EQ(page->asked, QStringList({ "probe", "other" }));
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(PageHolderTest, MessageDialogLooksUpKeysAndHasOneButton)
{
    installLanguages({ { { QStringLiteral("فارسی"), true }, { QStringLiteral("English"), false } },
        { { QStringLiteral("@Hello"), { QStringLiteral("سلام"), QStringLiteral("Hello") } } } });
    start(workflow({}, QStringLiteral("<showPage stateId='0' pageId='s'/>")),
        QStringLiteral("<pages><splashPage id='s'/></pages>"));
    Portlet2* page = frontPage();
    ASSERT_TRUE(page);
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        { QStringLiteral("@Hello"), QStringLiteral("سلام") },
        { QStringLiteral("متن ساده"), QStringLiteral("متن ساده") },
        { QString(), QString() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        AlertView* alert = page->showMessageDialog(c.text);
        ASSERT_TRUE(alert);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->title(), QString());
        EXPECT_EQ(alert->message(), c.shown);
        ASSERT_EQ(alert->numberOfButtons(), 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("تایید"));
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        EXPECT_FALSE(AlertView::visibleAlerts().contains(alert));
    }
}

TEST_F(PageHolderTest, RotationRule)
{
    start(workflow({}, QStringLiteral("<showPage stateId='0' pageId='s'/>")), QStringLiteral("<pages><splashPage id='s'/></pages>"));
    Portlet2* page = frontPage();
    ASSERT_TRUE(page);
    const struct {
        int rotationMode;
        DeviceOrientation orientation;
        bool rotates;
    } cases[] = {
        { 0, DeviceOrientation::Portrait, false },
        { 0, DeviceOrientation::LandscapeLeft, false },
        { 0, DeviceOrientation::PortraitUpsideDown, false },
        { 1, DeviceOrientation::Portrait, true },
        { 1, DeviceOrientation::LandscapeLeft, true },
        { 1, DeviceOrientation::LandscapeRight, true },
        { 1, DeviceOrientation::PortraitUpsideDown, false },
        { 3, DeviceOrientation::LandscapeRight, true },
    };
    for (const auto& c : cases) {
        MobileSettings::getInstance().setRotationMode(c.rotationMode);
        EXPECT_EQ(page->shouldAutorotateToInterfaceOrientation(c.orientation), c.rotates)
            << c.rotationMode << " " << int(c.orientation);
    }
}

TEST_F(PageHolderTest, PagesGoWithTheirViewsAndUnshownPagesWithTheirHolders)
{
    start(workflow({}, QStringLiteral("<showPage stateId='0' pageId='s'/>")), QStringLiteral("<pages><splashPage id='s'/></pages>"));
    QPointer<Portlet2> shown = frontPage();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->holder());
    std::weak_ptr<NorvikShowPageAction> state = shown->holder()->action();
    QPointer<QObject> kept = new QObject;
    QPointer<QWidget> keptView = new QWidget;
    shown->keepUntilPageGoes(kept);
    shown->keepUntilPageGoes(keptView);
    EXPECT_FALSE(state.expired());
    delete shown->view(); // the view goes, and the page with it
    EXPECT_FALSE(shown);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(keptView);
    // The page's state (and with it its holder) goes too, on the next pass of the loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state.expired(); }, kComesWithinMs));

    auto* provider = NorvikModuleRuntime::pageProvider(item.get());
    const XmlNodePtr element = NorvikXMLUtils::parseXMLFromString(QStringLiteral("<splashPage id='x'/>"));
    QPointer<QObject> unshown;
    {
        auto holder = provider->createPageHolderFromType(QStringLiteral("splashPage"), nullptr, element, NorvikLocalVariableProvidor::init());
        ASSERT_TRUE(holder);
        unshown = holder->genericPage();
        ASSERT_TRUE(unshown);
    }
    // Once the event is over: the holder may have gone during a tap on its own page.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(unshown);
}

// A page its service took off the host lives on with its holder, so that the
// service can show it again; it goes with its holder, or as soon as the
// service's objects let it go, from the host or off it.
TEST_F(PageHolderTest, APageOffTheHostLivesWithItsHolder)
{
    const struct {
        const char* name;
        bool offTheHost;
    } ways[] = { { "taken off the host", true }, { "on the host", false } };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        start(workflow({}, QStringLiteral("<showPage stateId='0' pageId='s'/>")), QStringLiteral("<pages><splashPage id='s'/></pages>"));
        QPointer<Portlet2> page = frontPage();
        ASSERT_TRUE(page && page->holder());
        NorvikPageHolderPtr holder = page->holder()->shared_from_this();
        if (way.offTheHost) {
            NorvikModuleRuntime::pageProvider(item.get())->takeShownPages();
            UIView::removeFromSuperview(page->view());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(page) << "a page off the host went while its holder lives";
        }
        holder->releasePage();
        EXPECT_EQ(page ? page->view()->parentWidget() : nullptr, nullptr) << "a released page stays on the host";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(page);
    }

    start(workflow({}, QStringLiteral("<showPage stateId='0' pageId='s'/>")), QStringLiteral("<pages><splashPage id='s'/></pages>"));
    QPointer<Portlet2> page = frontPage();
    ASSERT_TRUE(page && page->holder());
    std::weak_ptr<NorvikShowPageAction> state = page->holder()->action();
    {
        const auto shown = NorvikModuleRuntime::pageProvider(item.get())->takeShownPages();
        UIView::removeFromSuperview(page->view());
    }
    EXPECT_TRUE(state.expired()) << "nothing else holds the state";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(page) << "the page outlived its holder";
}

TEST_F(PageHolderTest, PageStyleHeaderAndFooter)
{
    auto read = [](const char* name) {
        QFile file(QStringLiteral(BRINDLE_DATA_DIR "/design/") + QLatin1String(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(file.readAll());
    };
    installDesign(read("profiletest.xml"), read("styletest.xml"));
    registerProbe();
    const struct {
        const char* name;
        const char* attributes;
        const char* commands;
        bool backgroundImage;
        qreal footerBottom; // 0: no footer
    } cases[] = {
        { "style", "pageStyle='rowStyle'", "<c id='1' caption='بازگشت'/>", false, 0 },
        { "unknown style", "pageStyle='noSuchStyle'", "<c id='1' caption='بازگشت'/>", true, 0 },
        { "footer and toolbar", "headerProfile='header' footerProfile='footer'", "<c id='1' caption='بازگشت'/>", true, 480 - 44 },
        { "footer without toolbar", "headerProfile='header' footerProfile='footer'", "", true, 480 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(workflow({}, QStringLiteral("<showPage stateId='0' pageId='p'/>")),
            QStringLiteral("<pages><form id='p' caption='نما' %1><generic><commands>%2</commands></generic></form></pages>")
                .arg(QLatin1String(c.attributes), QString::fromUtf8(c.commands)));
        Portlet2* page = frontPage();
        ASSERT_TRUE(page);
        EXPECT_EQ(!page->view()->layerContents().isNull(), c.backgroundImage);
        if (c.footerBottom > 0) {
            EXPECT_GT(page->footerView()->frame().height(), 0);
            EXPECT_EQ(page->footerView()->frame().bottom(), c.footerBottom);
        }
        savePicture(QStringLiteral("theme-") + QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        NorvikModuleRuntime::reset();
    }
}

// A page whose header is laid out from a profile shows the header's own texts
// where the caption would stand; the caption is not drawn through a header
// without a picture behind it. A header name that finds no profile lays
// nothing out, and the caption stays.
TEST_F(PageHolderTest, AHeaderLaidOutReplacesTheCaption)
{
    installDesign(QStringLiteral("<p><profile name='head' style='head'><i name='t' style='t' text='سربرگ صفحه'/></profile></p>"),
        QStringLiteral("<s><style name='head' width='100%' height='48'/><style name='t' width='300' height='30'/></s>"));
    registerProbe();
    const struct {
        const char* header;
        bool captionShown;
    } cases[] = { { "head", false }, { "nothing", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        start(workflow({},
                  QStringLiteral("<showPage stateId='0' pageId='a'><onCommands><c id='1'><doCommand><goto stateId='1'/></doCommand></c>"
                                 "</onCommands></showPage><showPage stateId='1' pageId='b'/>")),
            QStringLiteral("<pages><form id='a' caption='اول'><generic><commands><c id='1' caption='بعد'/></commands></generic>"
                           "</form><form id='b' caption='نمای صفحه' headerProfile='%1'/></pages>")
                .arg(QLatin1String(c.header)));
        Portlet2* first = frontPage();
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->captionLabel()->isVisibleTo(host.get())) << "a page without a header keeps its caption";
        ASSERT_TRUE(tapToolbar(first, 1));
        Portlet2* second = frontPage();
        ASSERT_NE(second, first);
        EXPECT_EQ(second->captionLabel()->isVisibleTo(host.get()), c.captionShown);
        QStringList headerTexts;
        for (UITextView* text : second->headerView()->findChildren<UITextView*>()) {
            if (text->isVisibleTo(host.get()))
                headerTexts << QString(text->text()).remove(QChar(0x200F));
        }
        EXPECT_EQ(headerTexts, c.captionShown ? QStringList() : QStringList({ QStringLiteral("سربرگ صفحه") }));
        savePicture(QStringLiteral("header-replaces-caption-") + QLatin1String(c.header));
        NorvikModuleRuntime::reset();
    }
}
