// 1,000 sequential GET round trips to a loopback HTTP server through
// NorvikRequestSender (one sender per request, answer decoded and handed to a
// receiver), measured against the same 1,000 requests made with
// QNetworkAccessManager directly, in the same run: the ratio is the sender's
// own overhead. Then 100 bursts of 16 GETs at once, each burst sent when the
// one before has come back: the sender gives each request in flight a
// connection of its own, where one QNetworkAccessManager queues them on its
// six connections to the host; the ratio is the cost of that.
#include "engine/NorvikRequestReceiver.h"
#include "engine/NorvikRequestSender.h"
#include "foundation/MobileSettings.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

// The loopback server is the tests' own; it has no library of the benchmarks.
#include "../tests/support/LoopbackHttpServer.cpp"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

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
    for (auto _ : state) {
        QEventLoop loop;
        BurstReceiver receiver(loop, bursts, burstSize);
        receiver.sendBurst();
        loop.exec();
    }
    state.SetItemsProcessed(state.iterations() * bursts * burstSize);
}
BENCHMARK_CAPTURE(BM_NorvikRequestSender, OneByOne, 1000, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NorvikRequestSender, AtOnce, 100, 16)->Unit(benchmark::kMillisecond);

void BM_QNetworkAccessManager(benchmark::State& state, int bursts, int burstSize)
{
    QNetworkAccessManager network;
    for (auto _ : state) {
        QEventLoop loop;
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
    }
    state.SetItemsProcessed(state.iterations() * bursts * burstSize);
}
BENCHMARK_CAPTURE(BM_QNetworkAccessManager, OneByOne, 1000, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QNetworkAccessManager, AtOnce, 100, 16)->Unit(benchmark::kMillisecond);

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
        reporter.printRatio("1,000 GETs one by one", { "BM_NorvikRequestSender/OneByOne", "NorvikRequestSender" },
            { "BM_QNetworkAccessManager/OneByOne", "QNetworkAccessManager" });
        reporter.printRatio("100 bursts of 16 GETs at once", { "BM_NorvikRequestSender/AtOnce", "NorvikRequestSender" },
            { "BM_QNetworkAccessManager/AtOnce", "QNetworkAccessManager" });
    });
    s_server = nullptr;
    return status;
}
