// The media engine on real files and a real HTTP peer: FFmpeg decodes on the
// worker thread, every report arrives on the main loop, the clock runs with
// or without an audio device, and stopping leaves no thread behind.
#include "support/LoopbackHttpServer.h"
#include "support/MediaFiles.h"
#include "support/ProcessThreads.h"

#include "platform/MediaEngine.h"
#include "platform/PlatformPaths.h"
#include "platform/StreamPlayer.h"
#include "platform/StreamPlayerDelegate.h"
#include "platform/VideoFrameView.h"
#include "platform/media/MediaDecoder.h"
#include "support/Waits.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

constexpr qint64 kSecond = 1'000'000;

using Server = LoopbackHttpServer;

// A streamed body goes out in chunks of this many bytes.
constexpr qsizetype kChunkBytes = 1000;

// The answer of a streaming server. It says it closes the connection, as a
// server answers a reader that asks for that, and keeps it open all the same:
// a reader must find the end in the framing, never in the close.
Server::Response streamed(const QByteArray& body, const QByteArray& type, Server::Behaviour framing)
{
    Server::Response response = Server::Response::bytes(body, type);
    response.headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    response.behaviour = framing;
    response.chunkSize = kChunkBytes;
    return response;
}

class MediaEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformPaths::instance().setResourcesDir(root.path());
        PlatformPaths::instance().setDocumentsDir(root.filePath(QStringLiteral("docs")));
    }
    void TearDown() override
    {
        StreamPlayer::resetForTesting();
        EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
        PlatformPaths::instance().reset();
    }

    QString resource(const QString& made, const QString& name)
    {
        return MediaFiles::copyInto(made, root.path(), name);
    }

    QTemporaryDir root;
};

// Everything a decoder gives for a source, in order.
std::vector<MediaDecoder::Piece> decodeAll(const QString& name, MediaStreams streams)
{
    MediaDecoder decoder([] { return false; });
    const auto source = MediaSource::resolve(name);
    std::vector<MediaDecoder::Piece> pieces;
    if (!source || !decoder.open(*source, streams))
        return pieces;
    while (auto piece = decoder.next())
        pieces.push_back(std::move(*piece));
    return pieces;
}

TEST_F(MediaEngineTest, DecoderGivesPcmAndRgbPicturesOnTheTimeLine)
{
    resource(MediaFiles::tune(2), QStringLiteral("tune.mp3"));
    resource(MediaFiles::clip(2), QStringLiteral("clip.mp4"));

    const auto sound = decodeAll(QStringLiteral("tune.mp3"), MediaStreams::AudioAndVideo);
    ASSERT_FALSE(sound.empty());
    qint64 soundUs = 0;
    for (const auto& piece : sound) {
        ASSERT_EQ(piece.kind, MediaDecoder::Piece::Kind::Audio) << "a sound file has no pictures";
        EXPECT_EQ(piece.durationUs, piece.pcm.size() / 2 * kSecond / 44100) << "16-bit mono, as the tune is";
        soundUs += piece.durationUs;
    }
    EXPECT_NEAR(double(soundUs), 2.0 * kSecond, 0.1 * kSecond);
    EXPECT_NEAR(double(sound.back().endUs()), 2.0 * kSecond, 0.1 * kSecond);

    const auto clip = decodeAll(QStringLiteral("clip.mp4"), MediaStreams::AudioAndVideo);
    int pictures = 0;
    qint64 lastPictureUs = -1;
    for (const auto& piece : clip) {
        if (piece.kind != MediaDecoder::Piece::Kind::Video)
            continue;
        ++pictures;
        EXPECT_EQ(piece.picture.size(), QSize(320, 180));
        EXPECT_GT(piece.startUs, lastPictureUs);
        lastPictureUs = piece.startUs;
    }
    EXPECT_EQ(pictures, 50);
    // The pictures are the clip's: a blue sky over a sandy ground.
    const auto picture = std::find_if(clip.begin(), clip.end(),
        [](const auto& piece) { return piece.kind == MediaDecoder::Piece::Kind::Video; });
    ASSERT_NE(picture, clip.end());
    const QColor sky = picture->picture.pixelColor(5, 5);
    const QColor ground = picture->picture.pixelColor(5, 160);
    EXPECT_GT(sky.blue(), sky.red());
    EXPECT_GT(ground.red(), ground.blue());
    const auto soundOnly = decodeAll(QStringLiteral("clip.mp4"), MediaStreams::Audio);
    EXPECT_TRUE(std::all_of(soundOnly.begin(), soundOnly.end(),
        [](const auto& piece) { return piece.kind == MediaDecoder::Piece::Kind::Audio; }));
}

TEST_F(MediaEngineTest, DecoderSeeksAndRefusesWhatIsNoMedia)
{
    resource(MediaFiles::tune(4), QStringLiteral("tune.mp3"));
    MediaDecoder decoder([] { return false; });
    ASSERT_TRUE(decoder.open(*MediaSource::resolve(QStringLiteral("tune.mp3")), MediaStreams::Audio));
    EXPECT_NEAR(double(decoder.durationUs()), 4.0 * kSecond, 0.1 * kSecond);
    ASSERT_TRUE(decoder.seek(3 * kSecond));
    const auto piece = decoder.next();
    ASSERT_TRUE(piece);
    EXPECT_NEAR(double(piece->startUs), 3.0 * kSecond, 0.1 * kSecond);

    QFile garbage(root.filePath(QStringLiteral("garbage.mp3")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, '\x5a'));
    garbage.close();
    MediaDecoder broken([] { return false; });
    EXPECT_FALSE(broken.open(*MediaSource::resolve(QStringLiteral("garbage.mp3")), MediaStreams::Audio));
}

TEST_F(MediaEngineTest, PlaysToTheEndOnItsClockAndFreesTheWorker)
{
    resource(MediaFiles::tune(2), QStringLiteral("tune.mp3"));
    MediaEngine engine(MediaStreams::Audio);
    QSignalSpy ready(&engine, &MediaEngine::readyToPlay);
    QSignalSpy durations(&engine, &MediaEngine::durationChanged);
    QSignalSpy positions(&engine, &MediaEngine::positionChanged);
    QSignalSpy finished(&engine, &MediaEngine::finished);
    QSignalSpy failed(&engine, &MediaEngine::openFailed);

    ASSERT_TRUE(engine.open(QStringLiteral("tune.mp3")));
    engine.play();
    EXPECT_TRUE(engine.isPlaying()) << "playing from the moment it is asked, while it opens";
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, kComesWithinMs));
    EXPECT_EQ(ready.size(), 1);
    ASSERT_EQ(durations.size(), 1);
    EXPECT_NEAR(durations.first().first().toDouble(), 2000, 100);
    ASSERT_GE(positions.size(), 4);
    qint64 previous = -1;
    for (const auto& report : positions) {
        EXPECT_GE(report.first().toLongLong(), previous);
        previous = report.first().toLongLong();
    }
    EXPECT_GE(previous, 1500);
    EXPECT_EQ(failed.size(), 0);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_EQ(engine.positionUs(), 0) << "the next play starts again";
    EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
    EXPECT_EQ(threadsNamed("brindle-media"), 0);

    engine.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, kComesWithinMs));
}

// A source may hold more than the length it states: an MP3 that states none
// (FFmpeg estimates it from its first bit rate), the sample clip (its AAC's
// last frame runs past the container's length), an HLS playlist whose segment
// outlasts the length the playlist gives it. Without an audio device, as
// here, each plays on to the end of what it holds and then ends; the position
// stops at the stated duration.
TEST_F(MediaEngineTest, MediaThatOutlastsItsStatedDurationPlaysToItsEndAndEnds)
{
    resource(MediaFiles::bareTune(4), QStringLiteral("bare.mp3"));
    resource(MediaFiles::clip(2), QStringLiteral("clip.mp4"));
    resource(MediaFiles::tune(2), QStringLiteral("tune.mp3"));
    QFile playlist(root.filePath(QStringLiteral("list.m3u8")));
    ASSERT_TRUE(playlist.open(QIODevice::WriteOnly));
    playlist.write("#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.5,\ntune.mp3\n#EXT-X-ENDLIST\n");
    playlist.close();

    const std::pair<QString, MediaStreams> sources[] = {
        { QStringLiteral("bare.mp3"), MediaStreams::Audio },
        { QStringLiteral("clip.mp4"), MediaStreams::AudioAndVideo },
        { QStringLiteral("list.m3u8"), MediaStreams::Audio },
    };
    for (const auto& [source, streams] : sources) {
        SCOPED_TRACE(source.toStdString());
        const auto pieces = decodeAll(source, streams);
        ASSERT_FALSE(pieces.empty());
        const qint64 realEndMs = std::max_element(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
            return a.endUs() < b.endUs();
        })->endUs() / 1000;

        MediaEngine engine(streams);
        QSignalSpy durations(&engine, &MediaEngine::durationChanged);
        QSignalSpy positions(&engine, &MediaEngine::positionChanged);
        QSignalSpy finished(&engine, &MediaEngine::finished);
        qint64 furthestUs = 0;
        QObject::connect(&engine, &MediaEngine::positionChanged, &engine,
            [&] { furthestUs = std::max(furthestUs, engine.positionUs()); });
        QElapsedTimer played;
        played.start();
        ASSERT_TRUE(engine.open(source));
        engine.play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, int(realEndMs) + kComesWithinMs));
        const qint64 playedMs = played.elapsed();

        ASSERT_EQ(durations.size(), 1);
        const qint64 statedMs = durations.first().first().toLongLong();
        ASSERT_LT(statedMs, realEndMs) << "the source holds more than it states";
        EXPECT_GE(playedMs, realEndMs) << "the end comes once the last of it is played";
        for (const auto& report : positions)
            EXPECT_LE(report.first().toLongLong(), statedMs);
        // The stated duration in milliseconds is cut from microseconds: the
        // position may stand in the millisecond after it, never past it.
        EXPECT_LT(furthestUs, (statedMs + 1) * 1000) << "the position stops at the stated duration";
    }
}

TEST_F(MediaEngineTest, PauseHoldsTheClockAndAMoveGoesOnFromThere)
{
    resource(MediaFiles::tune(4), QStringLiteral("tune.mp3"));
    MediaEngine engine(MediaStreams::Audio);
    QSignalSpy positions(&engine, &MediaEngine::positionChanged);
    ASSERT_TRUE(engine.open(QStringLiteral("tune.mp3")));
    engine.setPositionUs(2 * kSecond);
    engine.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.positionUs() > 2 * kSecond + 200000; }, kComesWithinMs));
    engine.pause();
    EXPECT_FALSE(engine.isPlaying());
    const qint64 held = engine.positionUs();
    EXPECT_FALSE(positions.wait(300)) << "no reports while paused";
    EXPECT_EQ(engine.positionUs(), held);
    const int reports = int(positions.size());

    engine.setPositionUs(kSecond / 2);
    EXPECT_EQ(engine.positionUs(), kSecond / 2);
    engine.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return positions.size() > reports; }, kComesWithinMs));
    EXPECT_LT(positions.last().first().toLongLong(), 2000) << "it went on from the new place";
    engine.setPositionUs(100 * kSecond);
    EXPECT_EQ(engine.positionUs(), engine.durationUs()) << "a move past the end stops at the end";
    engine.stop();
    EXPECT_EQ(threadsNamed("brindle-media"), 0);
}

// Whoever hears a report may stop the engine there and then.
TEST_F(MediaEngineTest, AReceiverMayStopTheEngineFromAnyReport)
{
    resource(MediaFiles::clip(2), QStringLiteral("clip.mp4"));
    using Connect = std::function<QMetaObject::Connection(MediaEngine&, std::function<void()>)>;
    const std::pair<const char*, Connect> reports[] = {
        { "ready", [](MediaEngine& e, std::function<void()> f) { return QObject::connect(&e, &MediaEngine::readyToPlay, f); } },
        { "duration", [](MediaEngine& e, std::function<void()> f) { return QObject::connect(&e, &MediaEngine::durationChanged, f); } },
        { "buffering", [](MediaEngine& e, std::function<void()> f) { return QObject::connect(&e, &MediaEngine::bufferingProgress, f); } },
        { "picture", [](MediaEngine& e, std::function<void()> f) { return QObject::connect(&e, &MediaEngine::pictureChanged, f); } },
        { "position", [](MediaEngine& e, std::function<void()> f) { return QObject::connect(&e, &MediaEngine::positionChanged, f); } },
    };
    for (const auto& [name, connect] : reports) {
        SCOPED_TRACE(name);
        MediaEngine engine(MediaStreams::AudioAndVideo);
        bool stopped = false;
        connect(engine, [&] {
            engine.stop();
            stopped = true;
        });
        ASSERT_TRUE(engine.open(QStringLiteral("clip.mp4")));
        engine.play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return stopped; }, kComesWithinMs));
        EXPECT_FALSE(engine.isPlaying());
        EXPECT_EQ(threadsNamed("brindle-media"), 0);
    }
}

TEST_F(MediaEngineTest, RefusedAndBrokenSources)
{
    MediaEngine engine(MediaStreams::AudioAndVideo);
    QSignalSpy failed(&engine, &MediaEngine::openFailed);
    EXPECT_FALSE(engine.open(QStringLiteral("concat:a.mp3|b.mp3")));
    engine.play();
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0) << "a refused source starts nothing";

    ASSERT_TRUE(engine.open(LoopbackHttpServer::refusingUrl(QStringLiteral("/clip.mp4"))));
    engine.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() == 1; }, kComesWithinMs));
    EXPECT_FALSE(engine.isPlaying());
    engine.play();
    EXPECT_FALSE(engine.isPlaying()) << "a source that failed stays failed";
    EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
}

// Only the real end of the input is the end: a body cut short by a broken
// connection cannot be read to its end, and is a failure, never an end. A
// sound whose index follows it, as a file, plays to its end.
TEST_F(MediaEngineTest, ASourceThatCannotBeReadToItsEndFails)
{
    resource(MediaFiles::indexLastTune(2), QStringLiteral("tune.m4a"));
    LoopbackHttpServer server;
    LoopbackHttpServer::Response cut = LoopbackHttpServer::Response::bytes(MediaFiles::bytes(MediaFiles::tune(3)), "audio/mpeg");
    cut.holdAfter = cut.body.size() / 2;
    server.setResponse("/cut.mp3", cut);

    const struct {
        const char* name;
        QString source;
        bool cutAfterOpening;
        bool fails;
    } cases[] = {
        { "body cut short", server.url(QStringLiteral("/cut.mp3")), true, true },
        { "index last in a file", QStringLiteral("tune.m4a"), false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MediaEngine engine(MediaStreams::Audio);
        QSignalSpy ready(&engine, &MediaEngine::readyToPlay);
        QSignalSpy finished(&engine, &MediaEngine::finished);
        QSignalSpy failed(&engine, &MediaEngine::openFailed);
        ASSERT_TRUE(engine.open(c.source));
        engine.play();
        if (c.cutAfterOpening) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return ready.size() == 1; }, kComesWithinMs));
            server.closeAllConnections();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() + failed.size() > 0; }, kComesWithinMs));
        EXPECT_EQ(failed.size(), c.fails ? 1 : 0);
        EXPECT_EQ(finished.size(), c.fails ? 0 : 1);
        EXPECT_FALSE(engine.isPlaying());
        if (!c.fails)
            continue;
        engine.play();
        EXPECT_FALSE(engine.isPlaying()) << "a source that failed stays failed";
        EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
    }

}

// A streamed body is whole only when its framing says so: a chunked answer
// with its closing chunk, an answer with a length with all of it. One that
// stops short is a failure, however the server ends the connection (FIN or
// reset) and even where the last byte that came ends a chunk; a whole one
// ends though its connection stays open.
TEST_F(MediaEngineTest, AStreamEndsOnlyWhenItsBodyIsWhole)
{
    using Framing = Server::Behaviour;
    using Ending = Server::Ending;
    // Where the body stops: nowhere; after the whole chunks of its first half
    // (the first half, for a body with a length); or half way into the chunk after those.
    enum class Cut { Whole, AtHalf, InsideTheNextChunk };
    const struct {
        QString name;
        QByteArray bytes;
        QByteArray type;
    } sounds[] = {
        { QStringLiteral("tune.m4a"), MediaFiles::bytes(MediaFiles::indexFirstTune(3)), "audio/mp4" },
        { QStringLiteral("tune.mp3"), MediaFiles::bytes(MediaFiles::tune(3)), "audio/mpeg" },
    };
    const struct {
        const char* name;
        Framing framing;
        Cut cut;
        std::optional<Ending> ending;
    } answers[] = {
        { "chunked, cut after whole chunks, FIN", Framing::AnswerChunked, Cut::AtHalf, Ending::Close },
        { "chunked, cut after whole chunks, reset", Framing::AnswerChunked, Cut::AtHalf, Ending::Reset },
        { "chunked, cut inside a chunk, FIN", Framing::AnswerChunked, Cut::InsideTheNextChunk, Ending::Close },
        { "chunked, cut inside a chunk, reset", Framing::AnswerChunked, Cut::InsideTheNextChunk, Ending::Reset },
        { "length, cut short, FIN", Framing::Answer, Cut::AtHalf, Ending::Close },
        { "length, cut short, reset", Framing::Answer, Cut::AtHalf, Ending::Reset },
        { "chunked, whole", Framing::AnswerChunked, Cut::Whole, std::nullopt },
        { "length, whole", Framing::Answer, Cut::Whole, std::nullopt },
    };
    for (const auto& sound : sounds) {
        for (const auto& a : answers) {
            SCOPED_TRACE(sound.name.toStdString() + ", " + a.name);
            Server::Response response = streamed(sound.bytes, sound.type, a.framing);
            const qsizetype half = sound.bytes.size() / 2 / kChunkBytes * kChunkBytes;
            if (a.cut == Cut::AtHalf)
                response.cutAfter = half;
            if (a.cut == Cut::InsideTheNextChunk)
                response.cutAfter = half + std::min(kChunkBytes, sound.bytes.size() - half) / 2;
            response.cutEnding = Ending::Held;
            Server peer;
            peer.setDefaultResponse(response);
            MediaEngine engine(MediaStreams::Audio);
            QSignalSpy ready(&engine, &MediaEngine::readyToPlay);
            QSignalSpy finished(&engine, &MediaEngine::finished);
            QSignalSpy failed(&engine, &MediaEngine::openFailed);
            ASSERT_TRUE(engine.open(peer.url(QLatin1Char('/') + sound.name)));
            engine.play();
            if (a.ending) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return ready.size() == 1; }, kComesWithinMs));
                peer.endCutConnections(*a.ending);
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() + failed.size() > 0; }, kComesWithinMs));
            EXPECT_EQ(ready.size(), 1);
            EXPECT_EQ(finished.size() + failed.size(), 1);
            const std::string outcome = failed.isEmpty() ? "ended" : "failed";
            EXPECT_EQ(outcome, a.ending ? "failed" : "ended");
        }
    }
}

// This program's own decoder reading a source to its end on a thread of its
// own, as the engine's worker does; it gives up when it is destroyed.
class DecodingThread {
public:
    enum class Outcome { Running, Ended, ReadFailed, Broken };

    explicit DecodingThread(MediaSource source)
        : m_thread([this, source = std::move(source)] { m_outcome = decode(source); })
    {
    }
    ~DecodingThread()
    {
        m_stop = true;
        m_thread.join();
    }
    DecodingThread(const DecodingThread&) = delete;
    DecodingThread& operator=(const DecodingThread&) = delete;

    Outcome outcome() const { return m_outcome.load(); }

private:
    Outcome decode(const MediaSource& source)
    {
        MediaDecoder decoder([this] { return m_stop.load(); });
        if (!decoder.open(source, MediaStreams::Audio))
            return Outcome::Broken;
        while (decoder.next()) {
        }
        return decoder.readFailed() ? Outcome::ReadFailed : Outcome::Ended;
    }

    std::atomic<bool> m_stop { false };
    std::atomic<Outcome> m_outcome { Outcome::Running };
    std::thread m_thread;   // last: it uses the members above
};

// FFmpeg tells the chunk heads it reads only in its log, which is one for the
// process and written on the thread that reads; and this program holds the
// decoder twice, the engine's plugin beside its own copy. Decoders of both
// copies reading chunked streams at once must each still hear their own
// heads, however their lines interleave: those cut between chunks fail and
// the whole ones end, round after round.
TEST_F(MediaEngineTest, DecodersReadingAtOnceEachHearTheirOwnChunkHeads)
{
    const QByteArray tune = MediaFiles::bytes(MediaFiles::tune(1));
    // Small chunks: many heads, and many lines of the decoders between them.
    Server::Response whole = streamed(tune, "audio/mpeg", Server::Behaviour::AnswerChunked);
    whole.chunkSize = 100;
    Server::Response cut = whole;
    cut.cutAfter = tune.size() / 2 / whole.chunkSize * whole.chunkSize;
    cut.cutEnding = Server::Ending::Close;

    using Outcomes = std::map<std::string, std::string>;
    const Outcomes expected = {
        { "engine, cut", "failed" },
        { "engine, whole", "ended" },
        { "own decoder, cut", "failed" },
        { "own decoder, whole", "ended" },
    };
    const auto ownOutcome = [](const DecodingThread& decoding) -> std::string {
        switch (decoding.outcome()) {
        case DecodingThread::Outcome::Running: return "running";
        case DecodingThread::Outcome::Ended: return "ended";
        case DecodingThread::Outcome::ReadFailed: return "failed";
        case DecodingThread::Outcome::Broken: return "did not open";
        }
        return {};
    };
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Server peer;
        peer.setResponse("/whole.mp3", whole);
        peer.setResponse("/cut.mp3", cut);
        const QString cutUrl = peer.url(QStringLiteral("/cut.mp3"));
        const QString wholeUrl = peer.url(QStringLiteral("/whole.mp3"));

        MediaEngine cutEngine(MediaStreams::Audio);
        MediaEngine wholeEngine(MediaStreams::Audio);
        QSignalSpy cutFailed(&cutEngine, &MediaEngine::openFailed);
        QSignalSpy cutFinished(&cutEngine, &MediaEngine::finished);
        QSignalSpy wholeFailed(&wholeEngine, &MediaEngine::openFailed);
        QSignalSpy wholeFinished(&wholeEngine, &MediaEngine::finished);
        ASSERT_TRUE(cutEngine.open(cutUrl));
        ASSERT_TRUE(wholeEngine.open(wholeUrl));
        cutEngine.play();
        wholeEngine.play();
        DecodingThread ownCut(*MediaSource::resolve(cutUrl));
        DecodingThread ownWhole(*MediaSource::resolve(wholeUrl));

        const auto engineOutcome = [](const QSignalSpy& failed, const QSignalSpy& finished) -> std::string {
            if (failed.size() + finished.size() > 1)
                return "reported twice";
            return failed.size() ? "failed" : finished.size() ? "ended" : "running";
        };
        const auto outcomes = [&] {
            return Outcomes {
                { "engine, cut", engineOutcome(cutFailed, cutFinished) },
                { "engine, whole", engineOutcome(wholeFailed, wholeFinished) },
                { "own decoder, cut", ownOutcome(ownCut) },
                { "own decoder, whole", ownOutcome(ownWhole) },
            };
        };
        const auto done = [&] {
            const Outcomes now = outcomes();
            return std::none_of(now.begin(), now.end(), [](const auto& entry) { return entry.second == "running"; });
        };
        ASSERT_TRUE(QTest::qWaitFor(done, kComesWithinMs));
        EXPECT_EQ(outcomes(), expected);
    }
}

// A move inside a chunked source that takes ranges asks the server again,
// and the answer may come with a length: the source ends where that length
// ends, though the chunked answer before it never came to its closing chunk.
TEST_F(MediaEngineTest, AMoveFromAChunkedAnswerToOneWithALengthEnds)
{
    const QByteArray tune = MediaFiles::bytes(MediaFiles::tune(20));
    Server peer;
    // The first request: the whole tune in chunks, with "Accept-Ranges: bytes".
    // Each later one: the range it asks for ("bytes=<from>-"), with a length.
    peer.setHandler([&peer, tune](const Server::Request& request) {
        if (peer.requestCount() == 1) {
            Server::Response whole = streamed(tune, "audio/mpeg", Server::Behaviour::AnswerChunked);
            whole.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
            return whole;
        }
        const QByteArray range = request.header("Range");
        const qsizetype from = range.startsWith("bytes=") ? range.mid(6, range.indexOf('-') - 6).toLongLong() : 0;
        Server::Response part = streamed(tune.mid(from), "audio/mpeg", Server::Behaviour::Answer);
        part.status = 206;
        part.reason = "Partial Content";
        const QByteArray partRange = "bytes " + QByteArray::number(from) + '-' + QByteArray::number(tune.size() - 1)
            + '/' + QByteArray::number(tune.size());
        part.headers.append(qMakePair(QByteArray("Content-Range"), partRange));
        return part;
    });
    const std::optional<MediaSource> source = MediaSource::resolve(peer.url(QStringLiteral("/tune.mp3")));
    ASSERT_TRUE(source);
    enum Outcome { Running, Ended, ReadFailed, Broken };
    const auto decode = [&] {
        MediaDecoder decoder([] { return false; });
        if (!decoder.open(*source, MediaStreams::Audio))
            return Broken;
        // Half the tune, far past what the byte reader keeps, then back to the start.
        for (qint64 us = 0; us < 10 * kSecond;) {
            const auto piece = decoder.next();
            if (!piece)
                return Broken;
            us = piece->endUs();
        }
        if (!decoder.seek(0))
            return Broken;
        while (decoder.next()) {
        }
        return decoder.readFailed() ? ReadFailed : Ended;
    };
    std::atomic<Outcome> outcome { Running };
    std::thread decoding([&] { outcome = decode(); });
    const bool done = QTest::qWaitFor([&] { return outcome.load() != Running; }, kComesWithinMs);
    decoding.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(peer.requestCount(), 2) << "the move asked again";
    EXPECT_EQ(outcome.load(), Ended);
}

// A playlist reaches no further than its source: one over HTTP takes its
// segments over HTTP; one among the shipped files takes further files only
// from the resources and Downloads folders, however it names them.
TEST_F(MediaEngineTest, APlaylistReachesNoFurtherThanItsSource)
{
    const QByteArray tune = MediaFiles::bytes(MediaFiles::tune(2));
    QTemporaryDir elsewhere;
    const QString outside = MediaFiles::copyInto(MediaFiles::tune(2), elsewhere.path(), QStringLiteral("tune.mp3"));
    resource(MediaFiles::tune(2), QStringLiteral("tune.mp3"));
    LoopbackHttpServer server;
    server.setResponse("/tune.mp3", LoopbackHttpServer::Response::bytes(tune, "audio/mpeg"));
    auto playlist = [](const QString& segment) {
        return "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:2.0,\n" + segment.toUtf8() + "\n#EXT-X-ENDLIST\n";
    };
    server.setResponse("/list.m3u8", LoopbackHttpServer::Response::bytes(playlist("tune.mp3"), "application/vnd.apple.mpegurl"));
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(root.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(QStringLiteral("inside.m3u8"), playlist(QStringLiteral("tune.mp3")));
    write(QStringLiteral("outside.m3u8"), playlist(QStringLiteral("file:") + outside));
    write(QStringLiteral("outside-path.m3u8"), playlist(outside));
    write(QStringLiteral("climbing.m3u8"), playlist(QStringLiteral("../") + QFileInfo(elsewhere.path()).fileName()
        + QStringLiteral("/tune.mp3")));

    struct Case {
        QString source;
        bool opens;
    };
    const Case cases[] = {
        { server.url(QStringLiteral("/list.m3u8")), true },
        { QStringLiteral("inside.m3u8"), true },
        { QStringLiteral("outside.m3u8"), false },
        { QStringLiteral("outside-path.m3u8"), false },
        { QStringLiteral("climbing.m3u8"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        MediaEngine engine(MediaStreams::Audio);
        QSignalSpy ready(&engine, &MediaEngine::readyToPlay);
        QSignalSpy failed(&engine, &MediaEngine::openFailed);
        ASSERT_TRUE(engine.open(c.source));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ready.size() + failed.size() > 0; }, kComesWithinMs));
        EXPECT_EQ(ready.size(), c.opens ? 1 : 0);
    }
}

// An HTTPS peer on the loopback with a certificate nobody vouches for: it
// answers every request with the body it was given.
class UntrustedHttpsPeer : public QObject {
public:
    UntrustedHttpsPeer(const QString& folder, QByteArray body)
        : m_body(std::move(body))
    {
        const QString key = folder + QStringLiteral("/key.pem");
        const QString certificate = folder + QStringLiteral("/cert.pem");
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), { "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
            "-out", certificate, "-subj", "/CN=127.0.0.1", "-days", "2", "-addext", "subjectAltName=IP:127.0.0.1" });
        if (!openssl.waitForFinished(kComesWithinMs) || openssl.exitCode() != 0)
            return;
        QFile keyFile(key);
        QFile certificateFile(certificate);
        if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
            return;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
        m_server.setSslConfiguration(configuration);
        QObject::connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] { answer(); });
        m_server.listen(QHostAddress::LocalHost);
    }

    bool isListening() const { return m_server.isListening(); }
    QString url() const { return QStringLiteral("https://127.0.0.1:%1/clip.mp4").arg(m_server.serverPort()); }
    int answered() const { return m_answered; }

private:
    void answer()
    {
        auto* socket = static_cast<QSslSocket*>(m_server.nextPendingConnection());
        if (!socket)
            return;
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n"))
                return;
            ++m_answered;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nConnection: close\r\nContent-Length: "
                + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }

    QSslServer m_server;
    QByteArray m_body;
    int m_answered = 0;
};

// FFmpeg's own opening with the check turned off reaches the peer; the
// engine, which checks the peer's certificate, refuses it.
TEST_F(MediaEngineTest, AnHttpsPeerMustBeTrusted)
{
    UntrustedHttpsPeer peer(root.path(), MediaFiles::bytes(MediaFiles::clip(2)));
    if (!peer.isListening())
        GTEST_SKIP() << "no openssl to make a certificate with";

    std::atomic<int> unchecked { 1 };
    std::thread opening([&] {
        AVFormatContext* format = nullptr;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "tls_verify", "0", 0);
        unchecked = avformat_open_input(&format, peer.url().toUtf8().constData(), nullptr, &options);
        av_dict_free(&options);
        avformat_close_input(&format);
    });
    const bool done = QTest::qWaitFor([&] { return unchecked.load() != 1; }, kComesWithinMs);
    opening.join();
    ASSERT_TRUE(done);
    ASSERT_EQ(unchecked.load(), 0) << "the peer serves the clip to whoever does not check";
    ASSERT_EQ(peer.answered(), 1);

    MediaEngine engine(MediaStreams::AudioAndVideo);
    QSignalSpy ready(&engine, &MediaEngine::readyToPlay);
    QSignalSpy failed(&engine, &MediaEngine::openFailed);
    ASSERT_TRUE(engine.open(peer.url()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.size() + failed.size() > 0; }, kComesWithinMs));
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(ready.size(), 0);
    EXPECT_EQ(peer.answered(), 1) << "no request goes to a peer that failed the check";
}

class StreamRecorder : public StreamPlayerDelegate {
public:
    void streamPlayerOpenFailed() override { events.append(QStringLiteral("failed")); }
    void streamPlayerReadyToPlay() override { events.append(QStringLiteral("ready")); }
    void streamPlayerBufferingPercent(int percent) override { buffering.append(percent); }
    void streamPlayerMediaPosition(quint64 ms) override { positions.append(ms); }
    void streamPlayerVideoSize(int width, int height) override { size = QSize(width, height); }
    void streamPlayerMediaDuration(quint64 ms) override { duration = ms; }

    QStringList events;
    QList<int> buffering;
    QList<quint64> positions;
    QSize size;
    quint64 duration = 0;
};

TEST_F(MediaEngineTest, StreamPlayerOverLoopbackHttp)
{
    LoopbackHttpServer server;
    server.setResponse("/clip.mp4", LoopbackHttpServer::Response::bytes(MediaFiles::bytes(MediaFiles::clip(2)), "video/mp4"));
    QWidget area;
    area.resize(320, 240);
    StreamRecorder recorder;
    StreamPlayer& player = StreamPlayer::sharedPlayer();
    EXPECT_EQ(&player, &StreamPlayer::sharedPlayer());
    player.setDelegate(&recorder);
    player.setAutoPlayAfterOpen(true);
    player.setVideoContainer(&area);
    ASSERT_TRUE(player.openMedia(server.url(QStringLiteral("/clip.mp4"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.positions.isEmpty() && recorder.positions.last() >= 1000; }, kComesWithinMs));
    EXPECT_EQ(recorder.events, QStringList { QStringLiteral("ready") });
    EXPECT_EQ(recorder.size, QSize(320, 180));
    EXPECT_NEAR(double(recorder.duration), 2000, 100);
    ASSERT_FALSE(recorder.buffering.isEmpty());
    EXPECT_EQ(recorder.buffering.last(), 100);
    ASSERT_TRUE(player.videoView());
    EXPECT_EQ(player.videoView()->size(), area.size()) << "the picture fills its container";
    EXPECT_FALSE(player.videoView()->picture().isNull());
    EXPECT_EQ(player.videoView()->pictureRect(), QRect(0, 30, 320, 180)) << "fitted, proportions kept";

    player.setDelegate(nullptr);
    const int reports = int(recorder.positions.size());
    QSignalSpy engineReports(&player.engine(), &MediaEngine::positionChanged);
    ASSERT_TRUE(engineReports.wait(kComesWithinMs)) << "the player goes on reporting";
    EXPECT_EQ(recorder.positions.size(), reports) << "without a delegate the reports go nowhere";
    player.stop();
    EXPECT_EQ(threadsNamed("brindle-media"), 0);
}

TEST_F(MediaEngineTest, StoppingWhileThePeerIsSilentEndsTheThread)
{
    LoopbackHttpServer server;
    LoopbackHttpServer::Response silent;
    silent.behaviour = LoopbackHttpServer::Behaviour::NeverAnswer;
    server.setResponse("/live", silent);
    LoopbackHttpServer::Response half = LoopbackHttpServer::Response::bytes(MediaFiles::bytes(MediaFiles::clip(2)), "video/mp4");
    half.holdAfter = half.body.size() / 3;
    server.setResponse("/clip.mp4", half);

    StreamPlayer& player = StreamPlayer::sharedPlayer();
    StreamRecorder recorder;
    player.setDelegate(&recorder);
    player.setAutoPlayAfterOpen(true);
    for (const char* path : { "/live", "/clip.mp4" }) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(player.openMedia(server.url(QString::fromLatin1(path))));
        ASSERT_TRUE(server.waitForRequests(1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return threadsNamed("brindle-media") == 1; }, kComesWithinMs));
        if (QByteArray(path) == "/clip.mp4") {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.events.isEmpty(); }, kComesWithinMs));
        }
        player.stop();
        EXPECT_EQ(threadsNamed("brindle-media"), 0);
        EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
        server.clearRequests();
    }
    EXPECT_EQ(recorder.events, QStringList { QStringLiteral("ready") }) << "stopping is no failure";
}

} // namespace
