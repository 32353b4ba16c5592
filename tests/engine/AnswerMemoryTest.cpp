// What an answer costs the app's memory when its server is as fast as the
// loopback: every kind of request the sender makes (text with a GET or a
// POST, SOAP, the catalogue's list, the launch check, an install's part, a
// picture) reads a body far past the size limit through a bounded buffer and
// holds what it keeps of it once, so that, with its length or ended by the
// connection's close, plain or labelled gzip, the request fails as it always
// has while the app's peak memory stays within 40 MB of what it held before
// the request. A picture whose length is past the limit is refused at its
// head, before its body is read, as the other kinds are.
#include "WebTestFixture.h"

#include "support/NoiseServer.h"
#include "support/PeakMemory.h"
#include "support/RequestKinds.h"
#include "support/Waits.h"

#include <QPointer>
#include <QSignalSpy>

#include <optional>
#include <string>

namespace {

constexpr qint64 kMiB = 1024 * 1024;
// Far past the 32 MiB limit.
constexpr qint64 kBodySize = 200 * kMiB;
// The limit and little more: a POST whose connection is new reads no faster.
[[maybe_unused]] constexpr qint64 kBoundKb = 40'000'000 / 1024;

struct Body {
    const char* name;
    NoiseServer::Framing framing;
    NoiseServer::Coding coding;
};

const Body kBodies[] = {
    { "without a length, plain", NoiseServer::Framing::WithoutLength, NoiseServer::Coding::Plain },
    { "without a length, labelled gzip", NoiseServer::Framing::WithoutLength, NoiseServer::Coding::Gzip },
    { "with its length, plain", NoiseServer::Framing::WithLength, NoiseServer::Coding::Plain },
    { "with its length, labelled gzip", NoiseServer::Framing::WithLength, NoiseServer::Coding::Gzip },
};

class AnswerMemoryTest : public WebTestFixture {
protected:
    // Runs a request of `kind` to `server` to its end, and gives the peak
    // memory it added in KiB (none where it cannot be measured). The request
    // must fail: no answer, and no picture.
    std::optional<qint64> peakGrowthOfFailedRequest(const RequestKind& kind, const NoiseServer& server)
    {
        RecordingReceiver receiver;
        const QString refusal = PeakMemory::reset();
        EXPECT_TRUE(refusal.isNull()) << "/proc/self/clear_refs cannot be written (" << refusal.toStdString()
                                      << "), so the peak memory cannot be measured here";
        const std::optional<qint64> before = PeakMemory::peakKb();
        QPointer<NorvikRequestSender> sender = kind.make(QString::fromLatin1(server.url("/answer")), &receiver);
        QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
        sender->start();
        if (kind.picture) {
            // The picture is fetched inside start().
            EXPECT_FALSE(sender.isNull());
            EXPECT_TRUE(!sender || sender->responseImage().isNull());
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, kComesWithinMs));
        const std::optional<qint64> after = PeakMemory::peakKb();
        EXPECT_EQ(failed.count(), kind.picture ? 0 : 1);
        EXPECT_EQ(receiver.calls(), 0);
        dismissAlerts();
        ZeltoUtils::resetForTesting();
        if (!refusal.isNull() || !before || !after)
            return std::nullopt;
        return *after - *before;
    }
};

TEST_F(AnswerMemoryTest, EveryKindReadsABodyPastItsLimitThroughABoundedBuffer)
{
    // A request first, so that what the network stacks set up once is not counted.
    {
        NoiseServer first({ 1024 });
        RecordingReceiver receiver;
        QPointer<NorvikRequestSender> sender =
            NorvikRequestSender::init(QString::fromLatin1(first.url()), QString(), &receiver, NorvikRequestSender::GET, {}, false);
        sender->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, kComesWithinMs));
    }
    for (const Body& body : kBodies) {
        for (const RequestKind& kind : kRequestKinds) {
            const std::string name = std::string(kind.name) + ", " + body.name;
            SCOPED_TRACE(name);
            NoiseServer server({ kBodySize, body.framing, body.coding });
            [[maybe_unused]] const std::optional<qint64> growthKb = peakGrowthOfFailedRequest(kind, server);
            EXPECT_FALSE(server.sentWholeBody());
#ifndef BRINDLE_SANITIZE  // the sanitizers hold freed memory back on purpose: their peak is no measure of the app's
            ASSERT_TRUE(growthKb);
            RecordProperty(name, int(*growthKb));
            EXPECT_LE(*growthKb, kBoundKb) << "the peak grew by " << *growthKb << " KiB";
#endif
        }
    }
}

// A picture whose head announces more than the limit is refused there: the
// fetch ends while its body is still held back by the server, with no
// picture, as every other kind fails at such a head.
TEST_F(AnswerMemoryTest, APictureAnnouncedPastItsLimitIsRefusedAtItsHead)
{
    // The body is held far longer than a busy machine takes to read a head,
    // and the fetch would wait longer still: only a refusal at the head ends
    // the connection while the body is held.
    constexpr int kHoldMs = 20 * 1000;
    NorvikRequestSender::setImageFetchTimeoutMs(3 * kHoldMs);
    for (const NoiseServer::Coding coding : { NoiseServer::Coding::Plain, NoiseServer::Coding::Gzip }) {
        SCOPED_TRACE(coding == NoiseServer::Coding::Plain ? "plain" : "labelled gzip");
        NoiseServer server({ kBodySize, NoiseServer::Framing::WithLength, coding, "image/png", kHoldMs });
        RecordingReceiver receiver;
        QPointer<NorvikRequestSender> sender =
            NorvikRequestSender::init(QString::fromLatin1(server.url("/picture")), QString(), &receiver, NorvikRequestSender::GET, {}, true);
        sender->start();
        ASSERT_FALSE(sender.isNull());
        EXPECT_TRUE(sender->responseImage().isNull());
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.readerClosedDuringHold(); }, kComesWithinMs));
        EXPECT_FALSE(server.sentWholeBody());
        EXPECT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, kComesWithinMs));
    }
}

} // namespace
