// Start-up against the floor: a fresh process of the app (build/app/brindle
// on a new Documents folder, a first launch on the sample set) to the home
// screen's first painted frame, next to the floor, a separate minimal Qt
// Widgets program painting an empty window of the same size (no fonts, no web
// engine, no data). The app is measured twice: without the launch's 1.0 s
// wait (what the app itself costs) and with it (what a user waits). A tap on a
// sample service to its first page painted is measured in this process.
//
// The app's BRINDLE_EXIT_AFTER_FIRST_PAINT hook prints its first paint and
// quits; the spawned runs are timed here, from the spawn to that line. The tap
// runs on one launched portal (the user signed up), the launch's wait replaced
// by none. Every figure is the median of kRepeats runs; the last line is the
// launch without the wait against the floor.

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikWebRequestHook.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/MobileSettings.h"
#include "platform/AlertView.h"
#include "platform/DeviceInfo.h"
#include "platform/PageHostWindow.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "platform/UIView.h"
#include "portal/BrindleAppDelegate.h"
#include "portal/MobileServiceRunner.h"
#include "portal/ZezoruZoradaCommandRunner.h"
#include "toolkit/Portlet2Interface.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kRepeats = 7;
constexpr int kTimeoutMs = 30000;
// "اخبار شهری": a list page filled from its shipped data source.
constexpr int kSampleService = 1004;

std::string& lastError()
{
    static std::string error;
    return error;
}

// Seconds from spawning the app with the probe set to its "first-paint-ms" line.
std::optional<double> spawnToFirstPaint(const QString& program, const char* probe)
{
    QTemporaryDir documents;
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRINDLE_EXIT_AFTER_FIRST_PAINT"), QString::fromLatin1(probe));
    app.setProcessEnvironment(environment);
    const QStringList arguments { QStringLiteral("--documents"), documents.path(), QStringLiteral("--resources"),
        QStringLiteral(BRINDLE_SAMPLE_DIR), QStringLiteral("--device"), QStringLiteral("phone") };

    QElapsedTimer clock;
    clock.start();
    app.start(program, arguments);
    QByteArray output;
    while (!output.contains('\n') && clock.elapsed() < kTimeoutMs) {
        if (!app.waitForReadyRead(int(kTimeoutMs - clock.elapsed())))
            break;
        output += app.readAllStandardOutput();
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!app.waitForFinished(kTimeoutMs))
        app.kill();
    app.waitForFinished();
    if (!output.startsWith("first-paint-ms ")) {
        lastError() = "the app printed no first paint: " + app.readAllStandardError().left(300).toStdString();
        return std::nullopt;
    }
    return seconds;
}

void runSpawned(benchmark::State& state, const QString& program, const char* probe)
{
    for (auto _ : state) {
        const std::optional<double> seconds = spawnToFirstPaint(program, probe);
        if (!seconds) {
            state.SkipWithError(lastError().c_str());
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

// Answers once a widget inside `root` (or `root` itself) has been painted and
// the painting pass that did it is over.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* root)
        : m_root(root)
    {
        qApp->installEventFilter(this);
    }

    // Runs the loop until the paint or the deadline; false at the deadline.
    bool wait()
    {
        QTimer::singleShot(kTimeoutMs, &m_loop, [this] { m_loop.exit(1); });
        return m_painted || m_loop.exec() == 0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && m_root && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_root || m_root->isAncestorOf(widget)) {
                m_seen = true;
                QTimer::singleShot(0, this, [this] {
                    m_painted = true;
                    m_loop.exit(0);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_root;
    QEventLoop m_loop;
    bool m_seen = false;
    bool m_painted = false;
};

// The portal launched once in this process on the sample set, a signed-up user.
class LaunchedPortal {
public:
    LaunchedPortal()
    {
        DeviceInfo::instance().setIdiom(DeviceIdiom::Phone);
        PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
        PlatformPaths::instance().setDocumentsDir(m_documents.path());
        PersianFonts::install();
        NorvikWebRequestHook::install();
        DatabaseHelper::ensureWorkingStore();
        DatabaseHelper().setActivation(QStringLiteral("09131234567"));
        DatabaseHelper().dismissAlert();
        dismissAlerts();
        MobileSettings::resetInstance();

        BrindleAppDelegate::setWaiter([](std::chrono::milliseconds) {});
        m_window = std::make_unique<PageHostWindow>(DeviceInfo::instance().screenBounds().size().toSize());
        PaintWatch homePainted(m_window.get());
        m_delegate = std::make_unique<BrindleAppDelegate>();
        m_delegate->didFinishLaunching(m_window.get());
        m_ready = homePainted.wait();
        dismissAlerts();
    }

    ~LaunchedPortal()
    {
        m_delegate.reset();
        m_window.reset();
    }

    bool ready() const { return m_ready; }

private:
    static void dismissAlerts()
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }

    QTemporaryDir m_documents;
    std::unique_ptr<PageHostWindow> m_window;
    std::unique_ptr<BrindleAppDelegate> m_delegate;
    bool m_ready = false;
};

std::unique_ptr<LaunchedPortal>& portal()
{
    static std::unique_ptr<LaunchedPortal> launched;
    return launched;
}

UIView* newestPageView(MobileServiceItem* item)
{
    NorvikPageProvider* pages = NorvikModuleRuntime::pageProvider(item);
    if (!pages || pages->getShowedListPages().isEmpty())
        return nullptr;
    auto* page = qobject_cast<Portlet2Interface*>(pages->getShowedListPages().last().data());
    return page ? page->view() : nullptr;
}

// Seconds from the tap (showService of the stored record) to its first page painted.
std::optional<double> tapToFirstPage(int serviceId)
{
    const MobileServiceItemPtr item = DatabaseHelper().getServiceItem(serviceId);
    if (!item) {
        lastError() = "the sample service is not in the store";
        return std::nullopt;
    }
    QElapsedTimer clock;
    clock.start();
    const bool shown = MobileServiceRunner::showService(item);
    UIView* page = shown ? newestPageView(item.get()) : nullptr;
    std::optional<double> seconds;
    if (page && PaintWatch(page).wait())
        seconds = double(clock.nsecsElapsed()) / 1e9;
    else
        lastError() = "the service showed no painted page";
    // Back on the home screen for the next tap.
    ZezoruZoradaCommandRunner::moduleFinished(item.get());
    MobileServiceRunner::removeModule(item.get());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return seconds;
}

void BM_HomeFirstPaint(benchmark::State& state)
{
    runSpawned(state, QStringLiteral(BRINDLE_APP_PATH), "1");
}

void BM_LaunchWithWaitFirstPaint(benchmark::State& state)
{
    runSpawned(state, QStringLiteral(BRINDLE_APP_PATH), "with-wait");
}

void BM_EmptyWindowFirstPaint(benchmark::State& state)
{
    runSpawned(state, QStringLiteral(BRINDLE_FLOOR_PATH), "");
}

void BM_ServiceFirstPage(benchmark::State& state)
{
    if (!portal())
        portal() = std::make_unique<LaunchedPortal>();
    if (!portal()->ready()) {
        state.SkipWithError("the home screen was not painted");
        return;
    }
    for (auto _ : state) {
        const std::optional<double> seconds = tapToFirstPage(int(state.range(0)));
        if (!seconds) {
            state.SkipWithError(lastError().c_str());
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

BENCHMARK(BM_EmptyWindowFirstPaint)
    ->UseManualTime()->Iterations(1)->Repetitions(kRepeats)->DisplayAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HomeFirstPaint)
    ->UseManualTime()->Iterations(1)->Repetitions(kRepeats)->DisplayAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LaunchWithWaitFirstPaint)
    ->UseManualTime()->Iterations(1)->Repetitions(kRepeats)->DisplayAggregatesOnly()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ServiceFirstPage)->Arg(kSampleService)
    ->UseManualTime()->Iterations(1)->Repetitions(kRepeats)->DisplayAggregatesOnly()->Unit(benchmark::kMillisecond);

void printLine(const char* what, std::optional<double> ms, std::optional<double> floor)
{
    if (!ms)
        std::printf("  %-58s not measured\n", what);
    else if (floor && *floor > 0)
        std::printf("  %-58s %9.2f ms  (%.2f x floor)\n", what, *ms, *ms / *floor);
    else
        std::printf("  %-58s %9.2f ms\n", what, *ms);
}

void printSummary(const PeerRatioReporter& medians)
{
    const std::optional<double> floor = medians.figure("BM_EmptyWindowFirstPaint");
    std::printf("\nstart-up, medians of %d runs:\n", kRepeats);
    printLine("floor: a bare Qt Widgets program to its empty window painted", floor, std::nullopt);
    printLine("fresh process to the home screen painted, without the 1.0 s wait", medians.figure("BM_HomeFirstPaint"), floor);
    printLine("fresh process to the home screen painted, with the 1.0 s wait", medians.figure("BM_LaunchWithWaitFirstPaint"), floor);
    printLine("tap on a service to its first page painted", medians.figure("BM_ServiceFirstPage"), floor);
    medians.printRatio("launch without the wait against the floor", { "BM_HomeFirstPaint", "home screen" },
        { "BM_EmptyWindowFirstPaint", "empty window" });
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    PeerRatioReporter reporter;
    const int status = reporter.run(argc, argv, [&] { printSummary(reporter); });
    portal().reset();
    return status;
}
