// A full tablet screen (768 x 1024) of the sample city's tiles at zoom 15,
// drawn by the tiled map view over the shipped MBTiles file, against
// decoding the same tiles' PNG bytes with QImage alone:
// - cold frame: from an empty tile cache, the first paint asks the loader for
//   the tiles, which are read and decoded on its thread, and the frame is
//   painted again once every tile has arrived;
// - warm frame: one paint with every tile in the cache.
// Prints the warm frame against the cold one, then the cold frame against the peer.

#include "platform/MBTilesSource.h"
#include "platform/MapCoordinate.h"
#include "platform/TiledMapView.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kZoom = 15;
constexpr int kLoadDeadlineMs = 10000;
const QSize kScreen(768, 1024);
const MapCoordinate kVenue { 32.6575, 51.6777 };
const QString kTileFile = QStringLiteral(BRINDLE_SAMPLE_DIR "/isfahan.mbtiles");

// The view, sized and centred, and a frame to paint it into.
struct Stage {
    Stage()
    {
        view.setFrame(QRectF(QPointF(0, 0), kScreen));
        view.setTileSourcePath(kTileFile);
        view.setZoom(kZoom);
        view.setCenterCoordinate(kVenue);
        frame.fill(Qt::black);
    }

    // Paints until no tile is outstanding; false at the deadline. The loop
    // sleeps between answers (a spinning wait would take a core from the loader).
    bool paintWhole()
    {
        view.render(&frame);
        QElapsedTimer timer;
        timer.start();
        QTimer waker;
        waker.start(50);
        while (view.pendingTileCount() > 0 && timer.elapsed() < kLoadDeadlineMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        view.render(&frame);
        return view.pendingTileCount() == 0;
    }

    TiledMapView view;
    QImage frame { kScreen, QImage::Format_ARGB32_Premultiplied };
};

Stage* g_stage = nullptr;

// The stored bytes of the tiles the screen shows, read once.
QList<QByteArray> screenTiles()
{
    QList<QByteArray> tiles;
    const auto source = MBTilesSource::open(kTileFile);
    if (!source)
        return tiles;
    const double size = 256 * std::exp2(kZoom);
    auto tileOf = [&](const MapCoordinate& place) {
        const double phi = place.latitude * M_PI / 180;
        return QPoint(int((place.longitude + 180) / 360 * size / 256),
            int((1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / M_PI) / 2 * size / 256));
    };
    const QPoint first = tileOf(g_stage->view.pixelToCoordinate(QPointF(0, 0)));
    const QPoint last = tileOf(g_stage->view.pixelToCoordinate(QPointF(kScreen.width() - 1, kScreen.height() - 1)));
    for (int y = first.y(); y <= last.y(); ++y) {
        for (int x = first.x(); x <= last.x(); ++x)
            tiles.append(source->tileData(kZoom, x, y));
    }
    return tiles;
}

void BM_MapViewColdFrame(benchmark::State& state)
{
    for (auto _ : state) {
        g_stage->view.clearTileCache();
        if (!g_stage->paintWhole()) {
            state.SkipWithError("the tiles never all arrived");
            return;
        }
    }
    state.counters["tiles"] = g_stage->view.cachedTileCount();
}

void BM_MapViewWarmFrame(benchmark::State& state)
{
    if (!g_stage->paintWhole()) {
        state.SkipWithError("the tiles never all arrived");
        return;
    }
    for (auto _ : state)
        g_stage->view.render(&g_stage->frame);
}

void BM_QImageDecodeTiles(benchmark::State& state)
{
    const QList<QByteArray> tiles = screenTiles();
    for (const QByteArray& bytes : tiles) {
        if (bytes.isEmpty()) {
            state.SkipWithError("the sample tile file lacks a tile of the screen");
            return;
        }
    }
    for (auto _ : state) {
        for (const QByteArray& bytes : tiles) {
            QImage image;
            image.loadFromData(bytes);
            benchmark::DoNotOptimize(image);
        }
    }
    state.counters["tiles"] = double(tiles.size());
}

// Medians of a few repetitions: a busy machine delays a thread now and then.
BENCHMARK(BM_MapViewColdFrame)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapViewWarmFrame)->Iterations(100)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QImageDecodeTiles)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    Stage stage;
    g_stage = &stage;
    if (!stage.view.hasTileSource()) {
        std::fprintf(stderr, "bench_map_tiles: %s is not an MBTiles store\n", qPrintable(kTileFile));
        return 1;
    }
    PeerRatioReporter reporter;
    const int status = reporter.run(argc, argv, [&] {
        reporter.printRatio("map, warm frame against cold frame (zoom 15, 768 x 1024)", { "BM_MapViewWarmFrame", "warm" },
            { "BM_MapViewColdFrame", "cold" });
        reporter.printRatio("map, cold frame (zoom 15, 768 x 1024)", { "BM_MapViewColdFrame", "map view" },
            { "BM_QImageDecodeTiles", "QImage decode" });
    });
    g_stage = nullptr;
    return status;
}
