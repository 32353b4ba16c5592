// 1,000 sequential GET round trips to a loopback HTTP server through
// NorvikRequestSender (one sender per request, answer decoded and handed to a
// receiver), measured against the same 1,000 requests made with
// QNetworkAccessManager directly, in the same run: the ratio is the sender's
// own overhead.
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

constexpr int kRequests = 1000;

// Made in main and gone before the application is.
LoopbackHttpServer* s_server = nullptr;

LoopbackHttpServer& server()
{
    return *s_server;
}

// Sends request n + 1 when answer n arrives, until all have come back.
class ChainReceiver : public NorvikRequestReceiver {
public:
    explicit ChainReceiver(QEventLoop& loop) : m_loop(loop) {}

    void sendNext()
    {
        auto* sender = NorvikRequestSender::initNewServices(server().url(QStringLiteral("/q?n=%1").arg(m_sent++)),
            QString(), this, NorvikRequestSender::GET, QString(), false);
        sender->setShowWaiting(false);
        sender->start();
    }

    void gotResponse(const QString& answer) override
    {
        benchmark::DoNotOptimize(answer.size());
        if (++m_received == kRequests)
            m_loop.quit();
        else
            sendNext();
    }

private:
    QEventLoop& m_loop;
    int m_sent = 0;
    int m_received = 0;
};

void BM_NorvikRequestSender(benchmark::State& state)
{
    for (auto _ : state) {
        QEventLoop loop;
        ChainReceiver chain(loop);
        chain.sendNext();
        loop.exec();
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_NorvikRequestSender)->Unit(benchmark::kMillisecond);

void BM_QNetworkAccessManager(benchmark::State& state)
{
    QNetworkAccessManager network;
    for (auto _ : state) {
        QEventLoop loop;
        int sent = 0;
        std::function<void()> sendNext = [&] {
            QNetworkReply* reply = network.get(QNetworkRequest(QUrl(server().url(QStringLiteral("/q?n=%1").arg(sent++)))));
            QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                benchmark::DoNotOptimize(QString::fromUtf8(reply->readAll()).size());
                reply->deleteLater();
                if (sent == kRequests)
                    loop.quit();
                else
                    sendNext();
            });
        };
        sendNext();
        loop.exec();
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_QNetworkAccessManager)->Unit(benchmark::kMillisecond);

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
        reporter.printRatio("1,000 GETs", { "BM_NorvikRequestSender", "NorvikRequestSender" },
            { "BM_QNetworkAccessManager", "QNetworkAccessManager" });
    });
    s_server = nullptr;
    return status;
}
