// The launch check against a catalogue of 200,000 services (about 22 MB, under
// the answer's size cap): the main thread's work once the answer has arrived,
// from its bytes as the request sender hands them over, through the silent
// NewServices object's reading of the list, a slice at a time over the event
// loop, and its comparison with the store to the notice it leaves. Measured
// against a plain QXmlStreamReader pass over the same bytes that collects the
// same fields of every entry and looks each id up in a hash of the stored
// versions, in one go. The ratio is the launch check's whole cost over a bare
// streaming read of the list.
//
// The check also reports the longest time it held the event loop (between
// two turns of a zero timer), and the first run is reported apart: at launch
// the check runs in a fresh process, whose memory is not yet the program's.
//
// The store is the shipped sample store, in memory (/dev/shm) where the
// machine has it; the list offers a later version of every stored service
// and 200,000 new ones.
#include "foundation/DatabaseHelper.h"
#include "platform/AlertView.h"
#include "portal/NewServices.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

constexpr int kEntries = 200000;
constexpr int kFirstNewId = 100000;

QByteArray s_list;
QHash<int, QString> s_stored;

QByteArray catalogueList()
{
    QString list = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Services>");
    const auto append = [&](int id, const QString& version) {
        list += QStringLiteral("<Service><id>%1</id><version>%2</version><runningKernel>3</runningKernel>"
                               "<description>سرویس شماره %1</description></Service>")
                    .arg(id)
                    .arg(version);
    };
    for (auto stored = s_stored.constBegin(); stored != s_stored.constEnd(); ++stored)
        append(stored.key(), *stored + QStringLiteral(".1"));
    for (int i = 0; i < kEntries; ++i)
        append(kFirstNewId + i, QStringLiteral("1.0"));
    return (list + QStringLiteral("</Services>")).toUtf8();
}

void closeNotices()
{
    QCoreApplication::processEvents();
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    QCoreApplication::processEvents();
}

struct CheckRun {
    double ms = 0;
    double longestHoldMs = 0;
};
std::optional<CheckRun> s_firstRun;

void BM_LaunchCheck(benchmark::State& state)
{
    double longestHoldMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The sender hands over the only copy of the bytes.
        QByteArray answer = s_list;
        answer.detach();
        QPointer<NewServices> check = new NewServices();
        check->setSilentCheck(true);
        QElapsedTimer sinceTurn;
        double holdMs = 0;
        QTimer turns;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            holdMs = std::max(holdMs, double(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
        });
        turns.start(0);
        QElapsedTimer run;
        state.ResumeTiming();

        run.start();
        sinceTurn.start();
        check->gotResponseAsNSData(std::exchange(answer, QByteArray()));
        while (check)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const double ms = double(run.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        turns.stop();
        longestHoldMs = std::max(longestHoldMs, holdMs);
        if (!s_firstRun)
            s_firstRun = CheckRun { ms, holdMs };
        if (NewServices::lastComparison().newCount != kEntries)
            state.SkipWithError("the new services were not found");
        closeNotices();
        NewServices::resetForTesting();
        state.ResumeTiming();
    }
    state.counters["longest_hold_ms"] = longestHoldMs;
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_LaunchCheck)->Unit(benchmark::kMillisecond);

struct PlainEntry {
    QString id;
    QString version;
    QString kernel;
    QString description;
};

void BM_QXmlStreamReader(benchmark::State& state)
{
    for (auto _ : state) {
        QXmlStreamReader reader(s_list);
        QList<PlainEntry> fresh;
        QList<PlainEntry> later;
        PlainEntry entry;
        int depth = 0;
        while (!reader.atEnd()) {
            const QXmlStreamReader::TokenType token = reader.readNext();
            if (token == QXmlStreamReader::StartElement) {
                ++depth;
                if (depth == 2) {
                    entry = PlainEntry();
                } else if (depth == 3) {
                    const QStringView name = reader.name();
                    QString* field = name == u"id" ? &entry.id
                        : name == u"version"       ? &entry.version
                        : name == u"runningKernel" ? &entry.kernel
                        : name == u"description"   ? &entry.description
                                                   : nullptr;
                    const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
                    --depth;
                    if (field)
                        *field = text;
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (depth == 2) {
                    const auto stored = s_stored.constFind(entry.id.toInt());
                    if (stored == s_stored.constEnd())
                        fresh.append(entry);
                    else if (*stored != entry.version)
                        later.append(entry);
                }
                --depth;
            }
        }
        if (reader.hasError() || fresh.size() != kEntries || later.size() != s_stored.size())
            state.SkipWithError("the list was not read");
        benchmark::DoNotOptimize(fresh);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_QXmlStreamReader)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    const QString memory = QStringLiteral("/dev/shm");
    QTemporaryDir stores((QDir(memory).exists() ? memory : QDir::tempPath()) + QStringLiteral("/brindle-bench-XXXXXX"));
    const QString store = stores.filePath(QStringLiteral("portalDB.sqlite"));
    if (!QFile::copy(QStringLiteral(BRINDLE_SAMPLE_DIR "/portalDB.sqlite"), store)
        || !QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner))
        return 1;
    DatabaseHelper::setStorePath(store);
    s_stored = DatabaseHelper().storedVersions();
    s_list = catalogueList();

    PeerRatioReporter reporter;
    return reporter.run(argc, argv, [&] {
        if (s_firstRun)
            std::printf("the check's first run in this process: %.0f ms, holding the event loop at most %.0f ms at a time\n",
                s_firstRun->ms, s_firstRun->longestHoldMs);
        reporter.printRatio("the launch check of 200,000 services",
            { "BM_LaunchCheck", "the silent NewServices check" }, { "BM_QXmlStreamReader", "a QXmlStreamReader pass" });
    });
}
