/*
 * Builds a throwaway portal install for each test and drives the real app through its window.
 * SetUp creates the resources and docs folders under the temporary root and copies the sample
 * resources except the book files. It then writes settings and rewrites sample workflows so every
 * server address points at a loopback address that refuses connections, and resets process state.
 * Helpers edit settings, resources and the store before launch, which creates the window and app
 * delegate. After launch, query helpers find pages, alerts and text, and click helpers send mouse
 * and key input through the window only where the target is uncovered. Where the UI settles
 * asynchronously, they wait up to kComesWithinMs.
 */
#include "PortalFixture.h"

#include "content/Player.h"
#include "content/ZeltoVideoPlayer.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageHolderFactory.h"
#include "engine/NorvikWebCommandHook.h"
#include "foundation/Clock.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/GroupItem.h"
#include "foundation/HalvetIslamicDate.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "gen/JsonSource.h"
#include "gen/ServiceTextGenerator.h"
#include "gen/SettingsBinGenerator.h"
#include "pages/NorvikMenuPage.h"
#include "pages/NorvikTreeviewPage.h"
#include "pages/Portlet2.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "pages/UIToolbar.h"
#include "platform/AlertView.h"
#include "platform/DeviceInfo.h"
#include "platform/LocalNotification.h"
#include "platform/PageHostWindow.h"
#include "platform/PickerView.h"
#include "platform/PlatformPaths.h"
#include "platform/StreamPlayer.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "portal/BrindleAppDelegate.h"
#include "portal/BrindleViewController.h"
#include "portal/ListOfServices.h"
#include "portal/MobileServiceRunner.h"
#include "portal/NewServices.h"
#include "portal/NorvikSystemCommandRunner.h"
#include "portal/OldServicesListPage.h"
#include "portal/ZeltoMembership.h"
#include "support/LoopbackHttpServer.h"
#include "support/Waits.h"
#include "toolkit/TransparentTreeNode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <algorithm>

namespace {

// The server address written in the sample service workflows; pointSampleServicesAt replaces it.
const QString kSampleServerAddress = QStringLiteral("127.0.0.1:8734");

} // namespace

void PortalFixture::SetUp()
{
    QDir(root.path()).mkpath("res");
    QDir(root.path()).mkpath("docs");
    // The books' texts and the guide's units are two thousand small files
    // that no launch reads; copying them would cost each test seconds.
    static const QRegularExpression bookFile(QStringLiteral("^(verselin\\d+\\.bin|\\d+i?\\.bin|(\\d+-)?\\d+(-\\d+)?\\.t)$"));
    const QDir sample(QStringLiteral(BRINDLE_SAMPLE_DIR));
    for (const QString& name : sample.entryList(QDir::Files)) {
        if (!bookFile.match(name).hasMatch())
            QFile::copy(sample.filePath(name), QDir(resources()).filePath(name));
    }
    // Holds only host and port. Every default URL and rewritten workflow uses it, so no request
    // leaves the machine unless a test points services elsewhere.
    m_refusingAddress = QUrl(LoopbackHttpServer::refusingUrl()).authority();
    // Writes s1.bin from the shipped settings, changing nothing but the two addresses.
    writeSettings([](QJsonObject&) {});
    pointSampleServicesAt(m_refusingAddress);
    // Runs after the files are in place; the reset also points PlatformPaths at this test's
    // folders.
    resetProcessState();
    // Each requested wait is recorded instead of slept, together with whether settings were
    // already loaded at that moment, so a test can check the order of launch steps.
    BrindleAppDelegate::setWaiter([this](std::chrono::milliseconds ms) {
        waits.push_back(ms);
        settingsExistedAtWait = MobileSettings::instance() != nullptr;
    });
}

void PortalFixture::TearDown()
{
    window.reset();
    delegate.reset();
    resetProcessState();
    // Cleared because the waiter captures this fixture, which is about to go away.
    BrindleAppDelegate::setWaiter(nullptr);
    PlatformPaths::instance().reset();
    Clock::reset();
}

void PortalFixture::resetProcessState()
{
    // Open alerts are dismissed before the window and delegate are destroyed.
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    window.reset();
    delegate.reset();
    NorvikModuleRuntime::reset();
    // The launch installs the engine's web commands, as the app's start does.
    NorvikWebCommandHook::install(nullptr);
    MobileServiceRunner::reset();
    ListOfServices::reset();
    DatabaseHelper::setSeedList(nullptr);
    BrindleViewController::resetForTesting();
    ZeltoMembership::resetForTesting();
    NorvikSystemCommandRunner::resetForTesting();
    Player::resetForTesting();
    ZeltoVideoPlayer::resetForTesting();
    StreamPlayer::resetForTesting();
    MobileSettings::resetInstance();
    GroupItem::reset();
    HalvetIslamicDate::reset();
    ZeltoUtils::resetForTesting();
    DeviceInfo::instance().reset();
    // No notice of a test reaches the desktop of whoever runs it, nor a later test.
    LocalNotification::cancelScheduled();
    LocalNotification::useNoBus();
    PlatformPaths::instance().setResourcesDir(resources());
    PlatformPaths::instance().setDocumentsDir(documents());
}

void PortalFixture::writeSettings(const std::function<void(QJsonObject&)>& change)
{
    // Always starts again from the shipped file, so changes do not build up across calls. A later
    // setMenuType, for example, drops the changes an earlier writeSettings made.
    QJsonObject settings = readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/settings.json")).object();
    settings.insert("defURL", QStringLiteral("http://%1/Systems/ServiceList.aspx").arg(m_refusingAddress));
    settings.insert("defaultDownloadURL", QStringLiteral("http://%1/Downloads/").arg(m_refusingAddress));
    // The change runs after the address defaults, so it can override them.
    change(settings);
    generateSettingsBin(settings, QDir(resources()).filePath("s1.bin"));
}

void PortalFixture::pointSampleServicesAt(const QString& address)
{
    const QDir sources(QStringLiteral(BRINDLE_DATA_DIR "/services"));
    // Only w*.xml files that contain the sample address are rewritten; the rest stay as copied.
    // For example, w12.xml becomes w12.x, because completeBaseName strips ".xml".
    for (const QString& name : sources.entryList({ QStringLiteral("w*.xml") }, QDir::Files)) {
        QFile source(sources.filePath(name));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name.toStdString();
        QString text = QString::fromUtf8(source.readAll());
        if (!text.contains(kSampleServerAddress))
            continue;
        writeResource(QFileInfo(name).completeBaseName() + QStringLiteral(".x"),
            serviceTextFile(text.replace(kSampleServerAddress, address)));
    }
}

void PortalFixture::setMenuType(int type)
{
    // For example, setMenuType(2) sets menu.sectionA.type to 2 and keeps the other keys. Each
    // level is inserted back because QJsonObject values are copies.
    writeSettings([type](QJsonObject& s) {
        QJsonObject menu = s.value("menu").toObject();
        QJsonObject section = menu.value("sectionA").toObject();
        section.insert("type", type);
        menu.insert("sectionA", section);
        s.insert("menu", menu);
    });
}

void PortalFixture::removeResource(const QString& name)
{
    QFile::remove(QDir(resources()).filePath(name));
}

void PortalFixture::writeResource(const QString& name, const QByteArray& bytes)
{
    QFile file(QDir(resources()).filePath(name));
    // Truncate replaces any existing file. If the file cannot be opened, the assertion fails the
    // test and returns.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void PortalFixture::writeService(int id, const QString& workflow, const QString& pages)
{
    // For example, id 5 writes w5.x, p5.x and d5.x. The data file is a copy of d1018.x, which must
    // already be among the resources.
    writeResource(QStringLiteral("w%1.x").arg(id), serviceTextFile(workflow));
    writeResource(QStringLiteral("p%1.x").arg(id), serviceTextFile(pages));
    QFile data(QDir(resources()).filePath(QStringLiteral("d1018.x")));
    ASSERT_TRUE(data.open(QIODevice::ReadOnly));
    writeResource(QStringLiteral("d%1.x").arg(id), data.readAll());
}

void PortalFixture::signUpInStore()
{
    DatabaseHelper::ensureWorkingStore();
    // Marks the store as activated with a phone number and dismisses its alert. Alerts still
    // visible are then closed, and the settings instance is dropped so a later launch builds it
    // again.
    DatabaseHelper().setActivation(QStringLiteral("09131234567"));
    DatabaseHelper().dismissAlert();
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    MobileSettings::resetInstance();
}

// definitionsOf chooses which w, p and d files the stored row names, so several ids can share one
// service's definitions.
void PortalFixture::storeService(int id, int group, const QString& title, int definitionsOf)
{
    MobileServiceItem item;
    item.setServerID(id);
    item.setShowPlace(group);
    item.setDescription(title);
    item.setContentType(MobileServiceItem::SERVICE_INTERNAL);
    item.setPageContent(QStringLiteral("p%1.x").arg(definitionsOf));
    item.setWorkflowContent(QStringLiteral("w%1.x").arg(definitionsOf));
    item.setDataCPath(QStringLiteral("d%1.x").arg(definitionsOf));
    item.setVersion(QStringLiteral("1.0"));
    DatabaseHelper::ensureWorkingStore();
    DatabaseHelper().insertDownloadedServices(item);
}

BrindleViewController* PortalFixture::launch(bool tablet)
{
    // The idiom is set first because screenBounds gives the window its size.
    DeviceInfo::instance().setIdiom(tablet ? DeviceIdiom::Tablet : DeviceIdiom::Phone);
    window = std::make_unique<PageHostWindow>(DeviceInfo::instance().screenBounds().size().toSize());
    delegate = std::make_unique<BrindleAppDelegate>();
    delegate->didFinishLaunching(window.get());
    return delegate->viewController();
}

QWidget* PortalFixture::hostView() const
{
    // Null before launch and after a reset.
    PortalViewController* host = BrindleViewController::getInstance();
    return host ? host->view() : nullptr;
}

bool PortalFixture::waitForHiddenChecks()
{
    // The home screen owns them (the application when there is none).
    return QTest::qWaitFor([] {
        // Flushing deferred deletes drops finished checks from findChildren. The wait succeeds
        // once no NewServices is in a silent check and returns false on timeout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<NewServices*> checks = QCoreApplication::instance()->findChildren<NewServices*>();
        if (BrindleViewController* home = BrindleViewController::getRealInstance())
            checks += home->findChildren<NewServices*>();
        return std::none_of(checks.begin(), checks.end(), [](NewServices* check) { return check->silentCheck(); });
    }, kComesWithinMs);
}

int PortalFixture::visibleAlertCount() const
{
    return int(AlertView::visibleAlerts().size());
}

QStringList PortalFixture::alertMessages() const
{
    QStringList messages;
    for (AlertView* alert : AlertView::visibleAlerts())
        messages << alert->message();
    return messages;
}

QStringList PortalFixture::pageCaptions(QWidget* view)
{
    QStringList captions;
    for (Portlet2* page : pagesOn(view))
        captions << page->title();
    return captions;
}

QList<Portlet2*> PortalFixture::pagesOn(QWidget* view)
{
    QList<Portlet2*> pages;
    if (!view)
        return pages;
    for (QObject* child : view->children())
        pages += child->findChildren<Portlet2*>(QString(), Qt::FindDirectChildrenOnly);
    return pages;
}

void PortalFixture::turnTo(PickerView* wheel, int row)
{
    ASSERT_TRUE(wheel);
    // A click one row height above or below centre moves the selection one row toward the target.
    // The loop stops after one more click than there are rows, so an unreachable row ends in the
    // assertion failing.
    const int centre = wheel->height() / 2;
    const int step = int(wheel->rowHeight(0));
    for (int clicks = 0; clicks <= wheel->numberOfRowsInComponent(0) && wheel->selectedRowInComponent(0) != row; ++clicks) {
        const int towards = wheel->selectedRowInComponent(0) < row ? step : -step;
        QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(wheel->width() / 2, centre + towards));
    }
    ASSERT_EQ(wheel->selectedRowInComponent(0), row);
}

int PortalFixture::openTreeTo(NorvikTreeviewPage* tree, const QString& title, const std::function<void(int row)>& click)
{
    const auto rowWhere = [tree](const std::function<bool(const TransparentTreeNode&)>& wanted) {
        for (int row = 0; row < tree->listItems().size(); ++row) {
            if (wanted(*tree->listItems().at(row)))
                return row;
        }
        return -1;
    };
    const QString wanted = persian(title);
    // Each pass expands the first collapsed node that has children, from the top down, until the
    // title appears. Titles pass through persian() on both sides. The result is -1 when nothing is
    // left to expand or when the pass limit of list size plus 16 is reached.
    for (int opened = 0; opened <= tree->listItems().size() + 16; ++opened) {
        const int row = rowWhere([&](const TransparentTreeNode& node) { return persian(node.Title()) == wanted; });
        if (row >= 0)
            return row;
        const int closed = rowWhere([](const TransparentTreeNode& node) { return node.HasChild() && !node.isExpanded(); });
        if (closed < 0)
            return -1;
        click(closed);
    }
    return -1;
}

bool PortalFixture::showing(const QString& caption) const
{
    // On timeout the failure message reports the front page's title and any visible alerts.
    const bool shown = QTest::qWaitFor([&] { return front() && persian(front()->title()) == persian(caption); }, kComesWithinMs);
    EXPECT_TRUE(shown) << "waiting for " << caption.toStdString() << "; in front: "
                       << (front() ? persian(front()->title()).toStdString() : std::string("nothing"))
                       << "; alerts: " << alertMessages().join(" | ").toStdString();
    return shown;
}

QString PortalFixture::shownText() const
{
    QStringList texts;
    if (Portlet2* page = front()) {
        // Joins the text of every UITextView in the front page's main scroll view, one per line;
        // the result is empty when no page is in front.
        for (auto* view : page->scvMain()->findChildren<UITextView*>())
            texts << persian(view->text());
    }
    return texts.join(QLatin1Char('\n'));
}

Portlet2* PortalFixture::topPage(QWidget* view)
{
    if (!view)
        return nullptr;
    // The last child lies on top, so the search runs backwards and returns the first direct
    // Portlet2 child of the topmost child that holds one.
    const QObjectList stack = view->children();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const auto pages = (*it)->findChildren<Portlet2*>(QString(), Qt::FindDirectChildrenOnly);
        if (!pages.isEmpty())
            return pages.first();
    }
    return nullptr;
}

bool PortalFixture::openGroup(BrindleViewController* home, int group) const
{
    for (UIButton* button : home->groupItemButtons()) {
        if (button->tag() != group)
            continue;
        UIScrollView* strip = home->scrollViewDesk();
        // Scrolls the strip so the button is centred, clamped at zero, so it can be uncovered
        // before it is clicked.
        strip->setContentOffset(QPointF(std::max(0.0, button->frame().center().x() - strip->width() / 2.0), 0));
        return clickOnScreen(button);
    }
    return false;
}

bool PortalFixture::openListRow(const QString& title) const
{
    auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
    if (!list)
        return false;
    for (qsizetype row = 0; row < list->services().size(); ++row) {
        if (persian(list->services().at(row)->description()) != title)
            continue;
        // rows() is indexed in the same order as services(). The scroll brings the cell to the
        // top.
        QWidget* cell = list->rows().value(row);
        list->scvMain()->setContentOffset(QPointF(0, cell->y()));
        return clickOnScreen(cell);
    }
    return false;
}

bool PortalFixture::tapMenuRow(int row) const
{
    auto* menu = dynamic_cast<NorvikMenuPage*>(front());
    return menu && clickOnScreen(menu->tv()->cellForRowAtIndexPath(row));
}

bool PortalFixture::tapToolbar(Portlet2* page, int commandId)
{
    QWidget* button = toolbarButton(page, commandId);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

QWidget* PortalFixture::toolbarButton(Portlet2* page, int commandId)
{
    if (!page || !page->toolbar())
        return nullptr;
    const auto& items = page->toolbar()->items();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i)->tag() == commandId)
            return page->toolbar()->buttonAt(i);
    }
    return nullptr;
}

std::optional<QPoint> PortalFixture::uncoveredCentre(QWidget* widget) const
{
    if (!widget || !window)
        return std::nullopt;
    // childAt returns the deepest widget at the point. If that is neither the widget nor one of
    // its descendants, something covers it; a null hit also yields nullopt.
    const QPoint point = widget->mapTo(window.get(), widget->rect().center());
    QWidget* hit = window->childAt(point);
    if (hit != widget && !widget->isAncestorOf(hit))
        return std::nullopt;
    return point;
}

bool PortalFixture::clickOnScreen(QWidget* widget) const
{
    const std::optional<QPoint> point = uncoveredCentre(widget);
    if (!point)
        return false;
    // The click goes through the QWindow, so Qt's own hit-testing picks the receiver.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, *point);
    return true;
}

bool PortalFixture::clickOnceUncovered(QWidget* widget) const
{
    const QPointer<QWidget> target(widget);
    // Waits until the target is uncovered or deleted. A deleted target makes clickOnScreen get
    // null and return false.
    return target && QTest::qWaitFor([&] { return !target || uncoveredCentre(target); }, kComesWithinMs)
        && clickOnScreen(target);
}

void PortalFixture::clickWindowAt(QPoint point, int after) const
{
    // The release follows 1 ms after the press. `after` is the gap before the press, which decides
    // whether the app sees a double click.
    sendWindowMouse(point, QEvent::MouseButtonPress, after);
    sendWindowMouse(point, QEvent::MouseButtonRelease, 1);
    QCoreApplication::processEvents();
}

void PortalFixture::pressWindowAt(QPoint point, int after) const
{
    sendWindowMouse(point, QEvent::MouseButtonPress, after);
    QCoreApplication::processEvents();
}

void PortalFixture::releaseWindowAt(QPoint point, int after) const
{
    sendWindowMouse(point, QEvent::MouseButtonRelease, after);
    QCoreApplication::processEvents();
}

void PortalFixture::typeOnWindow(const QString& text) const
{
    for (const QChar character : text)
        QTest::keyClick(window->windowHandle(), character.toLatin1());
}

void PortalFixture::pressOnWindow(Qt::Key key) const
{
    QTest::keyClick(window->windowHandle(), key);
}

void PortalFixture::sendWindowMouse(QPoint point, QEvent::Type type, int after) const
{
    QWindow* handle = window->windowHandle();
    // Advancing QTest's shared timestamp keeps these events in order with QTest's own clicks.
    QTest::lastMouseTimestamp += after;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    // A press reports the left button held; a release reports none held, with left as the button
    // that changed.
    qt_handleMouseEvent(handle, point, handle->mapToGlobal(QPointF(point)), held, Qt::LeftButton, type, {},
        QTest::lastMouseTimestamp);
}

bool PortalFixture::doubleClickOnScreen(QWidget* widget, DoubleClick how) const
{
    const std::optional<QPoint> point = uncoveredCentre(widget);
    if (!point)
        return false;
    if (how == DoubleClick::OnTheWindow) {
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, *point);
        return true;
    }
    // Clicks the widget under the point, then looks it up again because the first click may change
    // what is there, falling back to the window. It then sends the double click and an explicit
    // release.
    QWidget* first = window->childAt(*point);
    QTest::mouseClick(first, Qt::LeftButton, {}, first->mapFrom(window.get(), *point));
    QWidget* second = window->childAt(*point);
    if (!second)
        second = window.get();
    const QPoint at = second->mapFrom(window.get(), *point);
    QTest::mouseDClick(second, Qt::LeftButton, {}, at);
    QTest::mouseRelease(second, Qt::LeftButton, {}, at);
    return true;
}

void PortalFixture::savePng(QWidget* widget, const QString& name) const
{
    // The output folder sits beside the sample folder and is created if missing.
    const QString dir = QStringLiteral(BRINDLE_SAMPLE_DIR "/../test-output/portal");
    QDir().mkpath(dir);
    widget->grab().save(QDir(dir).filePath(name));
}
