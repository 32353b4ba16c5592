// A list page over a data source of 5,000 rows against a plain QListWidget
// filled with the same 5,000 titles, both on the same offscreen 320 x 480
// page host:
// - first frame: from entering the page's state (the workflow builds the
//   page, its rows and its table) to the first paint of the list, against
//   filling and showing the QListWidget until its first paint;
// - scrolling to the end: from the top to the last row in 100 equal steps,
//   each step painted, on both.
// Prints the time of each and the ratios.

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikWorkflowEngine.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/MobileServiceItem.h"
#include "foundation/MobileSettings.h"
#include "foundation/Theme.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "gen/PortalDbGenerator.h"
#include "pages/NorvikListviewPage.h"
#include "pages/PageHolderRegistry.h"
#include "pages/PageHost.h"
#include "pages/UITableView.h"
#include "platform/PageHostWindow.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "platform/UIView.h"
#include "toolkit/ProfileMaker.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kRows = 5000;
constexpr int kScrollSteps = 100;
constexpr int kPaintDeadlineMs = 10000;

const char* const kStreets[] = { "چهارباغ", "نظر", "هزارجریب", "مرداویج", "جلفا", "دردشت", "بیدآباد", "جوباره" };

QString titleOf(int row)
{
    return QStringLiteral("پلاک %1، خیابان %2").arg(row + 1).arg(QString::fromUtf8(kStreets[row % 8]));
}

QByteArray rowsDefinition()
{
    DataSourceDefinition rows;
    rows.name = QStringLiteral("Rows");
    rows.permanent = false;
    rows.fields = { { QStringLiteral("title"), QStringLiteral("System.String") } };
    for (int row = 0; row < kRows; ++row)
        rows.rows.append(QVariantList { titleOf(row) });
    return writeDataSourceDefinitions({ rows });
}

// State 0 selects the rows; state 1 is the list page (entered by the benchmark).
const QString kWorkflow = QStringLiteral(
    "<workflow><globalVars><v name='$rows' type='datasource'/></globalVars><workflowActions>"
    "<action stateId='0'><doCommand><dataSourceSelect fromDataSourceName='Rows' toDataSourceName='$rows'/></doCommand></action>"
    "<showPage stateId='1' pageId='list'/></workflowActions></workflow>");
const QString kPages = QStringLiteral("<pages><listview id='list' caption='نشانی‌ها' datasource='$rows' displayField='title' "
                                      "valueField='id'/></pages>");

// Tells when a widget (or one inside it) has been painted by the event loop.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* target) : m_target(target) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }

    // Turns the loop until the target has painted; false at the deadline.
    bool wait()
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_painted && timer.elapsed() < kPaintDeadlineMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return m_painted;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == m_target || m_target->isAncestorOf(widget))
                m_painted = true;
        }
        return false;
    }

private:
    QWidget* m_target;
    bool m_painted = false;
};

// The host and the running service, made once for the run.
class Stage {
public:
    Stage()
    {
        PlatformPaths::instance().setResourcesDir(m_folder.path());
        PlatformPaths::instance().setDocumentsDir(m_folder.path());
        const QString store = m_folder.filePath(QStringLiteral("portalDB.sqlite"));
        generatePortalDb(store);
        DatabaseHelper::setStorePath(store);
        auto settings = MobileSettings::init();
        Theme theme;
        theme.set_MenuBackColorHi(0x0B6E79);
        theme.set_TitleColor(0xFFFFFF);
        theme.set_ListTextColor(0x123040);
        settings->setDefaultTheme(theme);
        MobileSettings::setInstance(std::move(settings));

        host.show();
        PageHost::setHostViewProvider([this] { return host.contentView(); });
        ProfileMaker::setPageHostFrameProvider([this] { return QRectF(host.contentView()->geometry()); });
        PageHolderRegistry::registerAll();

        item = MobileServiceItem::create();
        item->setServerID(7001);
        item->setContentType(MobileServiceItem::SERVICE_INTERNET);
        item->setDataSContent(rowsDefinition());
        NorvikModuleRuntime::createObjects(item.get(), kWorkflow, kPages, QString());
        engine()->runState(0, nullptr);
    }

    NorvikWorkflowEngine* engine() const { return NorvikModuleRuntime::workflowEngine(item.get()); }

    NorvikListviewPage* shownList() const
    {
        const auto& shown = NorvikModuleRuntime::pageProvider(item.get())->getShowedListPages();
        return shown.isEmpty() ? nullptr : qobject_cast<NorvikListviewPage*>(shown.first().data());
    }

    // Takes the service's pages off the host, as closing it does.
    void clearPages() const
    {
        auto& shown = NorvikModuleRuntime::pageProvider(item.get())->getShowedListPages();
        for (const auto& page : shown) {
            if (auto* list = qobject_cast<Portlet2*>(page.data())) {
                UIView* view = list->view();
                UIView::removeFromSuperview(view);
                delete view;
            }
        }
        shown.clear();
    }

    QTemporaryDir m_folder;
    PageHostWindow host { QSize(320, 480) };
    std::shared_ptr<MobileServiceItem> item;
};

Stage* g_stage = nullptr;

QStringList allTitles()
{
    QStringList titles;
    titles.reserve(kRows);
    for (int row = 0; row < kRows; ++row)
        titles.append(titleOf(row));
    return titles;
}

void BM_ListPageFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        g_stage->engine()->runState(1, nullptr);
        NorvikListviewPage* page = g_stage->shownList();
        if (!page || page->listItems().size() != kRows) {
            state.SkipWithError("the list page did not show its rows");
            return;
        }
        PaintWatch watch(page->tv());
        if (!watch.wait()) {
            state.SkipWithError("the list page was never painted");
            return;
        }
        state.PauseTiming();
        g_stage->clearPages();
        state.ResumeTiming();
    }
}

void BM_QListWidgetFirstFrame(benchmark::State& state)
{
    const QStringList titles = allTitles();
    for (auto _ : state) {
        auto* list = new QListWidget(g_stage->host.contentView());
        list->setLayoutDirection(Qt::RightToLeft);
        list->setFont(PersianFonts::byekan(22));
        list->setGeometry(0, 50, 320, 386);
        list->addItems(titles);
        PaintWatch watch(list->viewport());
        list->show();
        if (!watch.wait()) {
            state.SkipWithError("the QListWidget was never painted");
            return;
        }
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
}

void BM_ListPageScrollToEnd(benchmark::State& state)
{
    g_stage->engine()->runState(1, nullptr);
    NorvikListviewPage* page = g_stage->shownList();
    if (!page) {
        state.SkipWithError("the list page did not show");
        return;
    }
    UITableView* table = page->tv();
    const double end = table->contentSize().height() - table->height();
    bool reachedEnd = true;
    for (auto _ : state) {
        for (int step = 1; step <= kScrollSteps; ++step) {
            table->setContentOffset(QPointF(0, end * step / kScrollSteps));
            table->repaint();
        }
        state.PauseTiming();
        reachedEnd = reachedEnd && table->cellForRowAtIndexPath(kRows - 1);
        table->setContentOffset(QPointF(0, 0));
        table->repaint();
        state.ResumeTiming();
    }
    if (!reachedEnd)
        state.SkipWithError("the last row is not on screen at the end");
    g_stage->clearPages();
}

void BM_QListWidgetScrollToEnd(benchmark::State& state)
{
    auto list = std::make_unique<QListWidget>(g_stage->host.contentView());
    list->setLayoutDirection(Qt::RightToLeft);
    list->setFont(PersianFonts::byekan(22));
    list->setGeometry(0, 50, 320, 386);
    list->addItems(allTitles());
    list->show();
    QScrollBar* bar = list->verticalScrollBar();
    for (auto _ : state) {
        for (int step = 1; step <= kScrollSteps; ++step) {
            bar->setValue(bar->maximum() * step / kScrollSteps);
            list->viewport()->repaint();
        }
        state.PauseTiming();
        bar->setValue(0);
        list->viewport()->repaint();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ListPageFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QListWidgetFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPageScrollToEnd)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QListWidgetScrollToEnd)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    PersianFonts::install();
    int status = 0;
    {
        Stage stage;
        g_stage = &stage;
        PeerRatioReporter reporter;
        status = reporter.run(argc, argv, [&] {
            const std::string rows = " (" + std::to_string(kRows) + " rows)";
            reporter.printRatio("list page, first frame" + rows, { "BM_ListPageFirstFrame", "list page" },
                { "BM_QListWidgetFirstFrame", "QListWidget" });
            reporter.printRatio("list page, scroll to the end" + rows, { "BM_ListPageScrollToEnd", "list page" },
                { "BM_QListWidgetScrollToEnd", "QListWidget" });
        });
        g_stage = nullptr;
        stage.clearPages();
        NorvikModuleRuntime::reset();
    }
    MobileSettings::resetInstance();
    return status;
}
