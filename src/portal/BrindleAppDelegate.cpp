#include "portal/BrindleAppDelegate.h"

#include "engine/NorvikWebRequestHook.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "pages/PageHolderRegistry.h"
#include "platform/AlertView.h"
#include "platform/AppColors.h"
#include "platform/DocumentsFolderLock.h"
#include "platform/PageHostWindow.h"
#include "platform/PlatformPaths.h"
#include "platform/UIView.h"
#include "portal/BrindleViewController.h"
#include "portal/ListOfServices.h"
#include "portal/MobileServiceRunner.h"
#include "portal/NorvikSystemCommandRunner.h"

#include <QThread>

#include <cstdio>
#include <exception>

namespace {

BrindleAppDelegate::Waiter& waiter()
{
    static BrindleAppDelegate::Waiter wait = [](std::chrono::milliseconds ms) { QThread::msleep(ulong(ms.count())); };
    return wait;
}

} // namespace

const QString BrindleAppDelegate::kAnotherCopyRunsTitle = QStringLiteral("توجه");
const QString BrindleAppDelegate::kAnotherCopyRunsMessage = QStringLiteral(
    "برنامه هم‌اکنون با همین پوشه اسناد باز است "
    "و هر پوشه اسناد را تنها یک اجرای برنامه به کار می‌برد؛ "
    "این اجرا بسته می‌شود.");

BrindleAppDelegate::BrindleAppDelegate(QObject* parent)
    : QObject(parent)
{
}

BrindleAppDelegate::~BrindleAppDelegate() = default;

void BrindleAppDelegate::setWaiter(Waiter wait)
{
    waiter() = std::move(wait);
}

QWidget* BrindleAppDelegate::contentViewOf(QWidget* window)
{
    if (auto* host = qobject_cast<PageHostWindow*>(window))
        return host->contentView();
    return window;
}

bool BrindleAppDelegate::didFinishLaunching(QWidget* window)
{
    m_window = window;
    // Before anything reads or writes the Documents folder: another copy
    // there owns the store, its live log among it.
    m_documentsLock = std::make_unique<DocumentsFolderLock>(PlatformPaths::instance().documentsDir());
    if (m_documentsLock->state() == DocumentsFolderLock::State::HeldByAnotherCopy) {
        tellAnotherCopyRuns(window);
        return false;
    }
    // The folder may be removed under the running app and another copy
    // launched there: the store finds it so at its next use, and leaves it
    // to that copy. This copy then ends as a second launch does.
    m_documentsLock->setOnTakenOver([shownIn = QPointer<QWidget>(window)] { tellAnotherCopyRuns(shownIn); });
    // Whatever part of the app copies a store in seeds it at once.
    DatabaseHelper::setSeedList([] { return ListOfServices::getSystemsArray(); });
    MobileServiceRunner::install();
    NorvikSystemCommandRunner::install();
    NorvikWebRequestHook::install();
    PageHolderRegistry::registerAll();

    waiter()(kLaunchWait);
    m_badgeNumber = 0;
    // A local notification in the launch options is not looked at.
    const MobileSettings& settings = MobileSettings::getInstance();
    const int menuType = settings.defaultMenu() ? settings.defaultMenu()->_MenuType() : Menu()._MenuType();
    m_homeNibName = BrindleViewController::nibNameFor(menuType, ZeltoUtils::isIpad());
    useThemeColors(settings);
    initial();

    m_viewController = new BrindleViewController(m_homeNibName);
    m_viewController->setParent(this);
    UIView* home = m_viewController->view();
    const QRectF frame = home->frame();
    home->setFrame(QRectF(frame.x(), 20.0, frame.width(), frame.height()));

    if (QWidget* content = contentViewOf(window)) {
        home->setParent(content);
        home->lower();
        home->show();
    }
    if (window)
        window->show();
    return true;
}

// The alert's button closes the window, which ends the app as closing it
// does. At a launch nothing else is made: no options, no store, no home
// screen; a running copy that lost its folder keeps its screens until then,
// its store let go.
void BrindleAppDelegate::tellAnotherCopyRuns(QWidget* window)
{
    std::fprintf(stderr, "brindle: %s\n", kAnotherCopyRunsMessage.toUtf8().constData());
    std::fflush(stderr);
    auto* alert = new AlertView(kAnotherCopyRunsTitle, kAnotherCopyRunsMessage, nullptr, QStringLiteral("تایید"));
    alert->setDeleteOnDismiss(true);
    // It comes as the window does, or when the store is next used, whatever
    // the user is tapping or typing then.
    alert->setUnbidden(true);
    const QPointer<QWidget> shownIn(window);
    alert->setOnButton([shownIn](int) {
        if (shownIn)
            shownIn->close();
    });
    alert->showAlert();
    if (window)
        window->show();
}

// The boxes that the platform layer draws (alerts, the composer, wheels) wear the theme's colours.
void BrindleAppDelegate::useThemeColors(const MobileSettings& settings)
{
    const std::optional<Theme>& theme = settings.defaultTheme();
    if (!theme)
        return;
    const auto rgb = [](uint32_t argb) { return QColor::fromRgb(argb & 0xFFFFFF); };
    AppColors::setColors(rgb(theme->_MenuBackColorHi()), rgb(theme->_MenuTextColor()), Qt::white,
        rgb(theme->_TextColor()), rgb(theme->_MenuSeBackColorLow()));
}

void BrindleAppDelegate::initial()
{
    setServices();
    DatabaseHelper store;
    store.GetDocumentDirectory();
    store.CopyDbToDocumentsFolder();
    store.insertWithArray(ListOfServices::getSystemsArray());
}

void BrindleAppDelegate::setServices()
{
    try {
        ListOfServices::readServices();
    } catch (const std::exception&) {
        // The entries read before the end are still seeded.
        ZeltoUtils::showMessageDialog(QStringLiteral("فهرست سرویس‌های برنامه خراب است."));
    }
}
