// 1,000 sequential GET round trips to a loopback HTTP server through
// NorvikRequestSender (one sender per request, answer decoded and handed to a
// receiver), measured against the same 1,000 requests made with one plain
// QNetworkAccessManager, in the same run: the ratio is the sender's own
// overhead. Then 100 bursts of 16 GETs at once, each burst sent when the one
// before has come back, and one burst of 200: both sides open six
// connections to the host, the sender on six stacks of its own (a thread
// each) that carry one request at a time, the rest waiting in the app, where
// the plain stack queues them on its own six; the ratio is the cost of the
// app's line. For the burst of 200 it also prints the longest time the main
// loop went without a turn, ours against the plain stack's. Last, 10 POSTs
// one by one, each after the connection stood idle 300 ms: the sender opens
// a new connection for each (a body never goes on a connection the server may
// be closing), where the plain stack reuses its kept-alive one; the ratio is
// the price of that rule.
#include "engine/NorvikRequestReceiver.h"
#include "engine/NorvikRequestSender.h"
#include "foundation/MobileSettings.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

// The loopback server is the tests' own; it has no library of the benchmarks.
#include "../tests/support/LoopbackHttpServer.cpp"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Made in main and gone before the application is.
LoopbackHttpServer* s_server = nullptr;

LoopbackHttpServer& server()
{
    return *s_server;
}

QString nextUrl(int& sent)
{
    return server().url(QStringLiteral("/q?n=%1").arg(sent++));
}

// The longest time the main loop went without a turn while it watched: a
// timer due at every turn of the loop notes the time between turns.
class LoopGaps {
public:
    LoopGaps()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longestMs = std::max(m_longestMs, double(m_sinceTurn.nsecsElapsed()) / 1e6);
            m_sinceTurn.start();
        });
        m_sinceTurn.start();
        m_timer.start();
    }
    // Counts from now, the loop's last turn being now.
    void restart()
    {
        m_sinceTurn.start();
        m_longestMs = 0;
    }
    double longestMs() const { return m_longestMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTurn;
    double m_longestMs = 0;
};

// The longest gaps of the burst of 200, each side's, for the closing lines.
double s_oursLongestGapMs = -1;
double s_peerLongestGapMs = -1;

// Sends a burst of requests at once, and the next burst when all of it has
// come back, until every burst has.
class BurstReceiver : public NorvikRequestReceiver {
public:
    BurstReceiver(QEventLoop& loop, int bursts, int burstSize)
        : m_loop(loop)
        , m_requests(bursts * burstSize)
        , m_burstSize(burstSize)
    {
    }

    void sendBurst()
    {
        for (int i = 0; i < m_burstSize; ++i) {
            auto* sender = NorvikRequestSender::initNewServices(nextUrl(m_sent), QString(), this, NorvikRequestSender::GET,
                QString(), false);
            sender->setShowWaiting(false);
            sender->start();
        }
    }

    void gotResponse(const QString& answer) override
    {
        benchmark::DoNotOptimize(answer.size());
        if (++m_received == m_requests)
            m_loop.quit();
        else if (m_received % m_burstSize == 0)
            sendBurst();
    }

private:
    QEventLoop& m_loop;
    const int m_requests;
    const int m_burstSize;
    int m_sent = 0;
    int m_received = 0;
};

void BM_NorvikRequestSender(benchmark::State& state, int bursts, int burstSize)
{
    double longestGapMs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        BurstReceiver receiver(loop, bursts, burstSize);
        LoopGaps gaps;
        receiver.sendBurst();
        loop.exec();
        longestGapMs = std::max(longestGapMs, gaps.longestMs());
    }
    state.counters["longest_gap_ms"] = longestGapMs;
    if (burstSize == 200)
        s_oursLongestGapMs = longestGapMs;
    state.SetItemsProcessed(state.iterations() * bursts * burstSize);
}
BENCHMARK_CAPTURE(BM_NorvikRequestSender, OneByOne, 1000, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NorvikRequestSender, AtOnce, 100, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NorvikRequestSender, Burst200, 1, 200)->Unit(benchmark::kMillisecond);

void BM_QNetworkAccessManager(benchmark::State& state, int bursts, int burstSize)
{
    QNetworkAccessManager network;
    double longestGapMs = 0;
    for (auto _ : state) {
        QEventLoop loop;
        LoopGaps gaps;
        int sent = 0;
        int received = 0;
        std::function<void()> sendBurst = [&] {
            for (int i = 0; i < burstSize; ++i) {
                QNetworkReply* reply = network.get(QNetworkRequest(QUrl(nextUrl(sent))));
                QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                    benchmark::DoNotOptimize(QString::fromUtf8(reply->readAll()).size());
                    reply->deleteLater();
                    if (++received == bursts * burstSize)
                        loop.quit();
                    else if (received % burstSize == 0)
                        sendBurst();
                });
            }
        };
        sendBurst();
        loop.exec();
        longestGapMs = std::max(longestGapMs, gaps.longestMs());
    }
    state.counters["longest_gap_ms"] = longestGapMs;
    if (burstSize == 200)
        s_peerLongestGapMs = longestGapMs;
    state.SetItemsProcessed(state.iterations() * bursts * burstSize);
}
BENCHMARK_CAPTURE(BM_QNetworkAccessManager, OneByOne, 1000, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QNetworkAccessManager, AtOnce, 100, 16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QNetworkAccessManager, Burst200, 1, 200)->Unit(benchmark::kMillisecond);

// POSTs one by one, each once the connection of the one before has stood
// idle for longer than the sender lets a body reuse it; the wait is not timed.
constexpr int kPostsAfterIdle = 10;
constexpr int kIdleMs = 300;

// The connection stands idle, the clock stopped.
void standIdle(benchmark::State& state)
{
    state.PauseTiming();
    QThread::msleep(kIdleMs);
    state.ResumeTiming();
}

class PostReceiver : public NorvikRequestReceiver {
public:
    explicit PostReceiver(QEventLoop& loop)
        : m_loop(loop)
    {
    }
    void gotResponse(const QString& answer) override
    {
        benchmark::DoNotOptimize(answer.size());
        m_loop.quit();
    }

private:
    QEventLoop& m_loop;
};

void BM_NorvikRequestSenderPostsAfterIdle(benchmark::State& state)
{
    int sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPostsAfterIdle; ++i) {
            standIdle(state);
            QEventLoop loop;
            PostReceiver receiver(loop);
            auto* sender = NorvikRequestSender::initNewServices(nextUrl(sent), QStringLiteral("a=1"), &receiver,
                NorvikRequestSender::POST, QString(), false);
            sender->setShowWaiting(false);
            sender->start();
            loop.exec();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPostsAfterIdle);
}
BENCHMARK(BM_NorvikRequestSenderPostsAfterIdle)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_QNetworkAccessManagerPostsAfterIdle(benchmark::State& state)
{
    QNetworkAccessManager network;
    int sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPostsAfterIdle; ++i) {
            standIdle(state);
            QEventLoop loop;
            QNetworkRequest request(QUrl(nextUrl(sent)));
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
            QNetworkReply* reply = network.post(request, QByteArray("a=1"));
            QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                benchmark::DoNotOptimize(QString::fromUtf8(reply->readAll()).size());
                reply->deleteLater();
                loop.quit();
            });
            loop.exec();
        }
    }
    state.SetItemsProcessed(state.iterations() * kPostsAfterIdle);
}
BENCHMARK(BM_QNetworkAccessManagerPostsAfterIdle)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    auto settings = MobileSettings::init();
    settings->setProgramType(MobileSettings::PROGRAM_BRINDLE1);
    MobileSettings::setInstance(std::move(settings));
    LoopbackHttpServer loopback;
    loopback.setDefaultResponse(LoopbackHttpServer::Response::text("پاسخ کوتاه سرور"));
    s_server = &loopback;
    PeerRatioReporter reporter;
    const int status = reporter.run(argc, argv, [&] {
        if (s_oursLongestGapMs >= 0 && s_peerLongestGapMs > 0) {
            std::printf("the main loop's longest gap during a burst of 200 GETs: NorvikRequestSender %.2f ms, "
                        "QNetworkAccessManager %.2f ms, ratio ours/peer %.2f\n",
                s_oursLongestGapMs, s_peerLongestGapMs, s_oursLongestGapMs / s_peerLongestGapMs);
        }
        reporter.printRatio("10 POSTs one by one, each after 300 ms idle",
            { "BM_NorvikRequestSenderPostsAfterIdle", "NorvikRequestSender" },
            { "BM_QNetworkAccessManagerPostsAfterIdle", "QNetworkAccessManager" });
        reporter.printRatio("a burst of 200 GETs at once", { "BM_NorvikRequestSender/Burst200", "NorvikRequestSender" },
            { "BM_QNetworkAccessManager/Burst200", "QNetworkAccessManager" });
        reporter.printRatio("100 bursts of 16 GETs at once", { "BM_NorvikRequestSender/AtOnce", "NorvikRequestSender" },
            { "BM_QNetworkAccessManager/AtOnce", "QNetworkAccessManager" });
        reporter.printRatio("1,000 GETs one by one", { "BM_NorvikRequestSender/OneByOne", "NorvikRequestSender" },
            { "BM_QNetworkAccessManager/OneByOne", "QNetworkAccessManager" });
    });
    s_server = nullptr;
    return status;
}
