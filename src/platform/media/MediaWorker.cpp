#include "platform/media/MediaWorker.h"

#include <QMetaObject>
#include <QObject>

#include <pthread.h>

#include <cstdlib>

namespace {

// How far ahead of playback the worker decodes before it sleeps.
constexpr qint64 kAheadUs = 3'000'000;
constexpr int kAheadPictures = 30;
// How much the worker sends at once: half a second of media, or what a tenth
// of a second brought (a stream that arrives as it plays).
constexpr qint64 kBatchUs = 500'000;
constexpr std::size_t kBatchPieces = 16;
constexpr auto kBatchWait = std::chrono::milliseconds(100);
// Sound pieces this close in time are one stretch of sound.
constexpr qint64 kJoinUs = 2'000;
// Room for a batch of stereo sound at 48 kHz, so that joining seldom copies twice.
constexpr std::size_t kBatchBytes = (kBatchUs + 100'000) * 48 * 4 / 1000;

class LiveThread {
public:
    explicit LiveThread(std::atomic<int>& count) : m_count(count) { ++m_count; }
    ~LiveThread() { --m_count; }

private:
    std::atomic<int>& m_count;
};

} // namespace

MediaWorker::MediaWorker(MediaSource source, MediaStreams streams, QObject* context, Receiver receiver)
    : m_source(std::move(source))
    , m_streams(streams)
    , m_context(context)
    , m_receiver(std::move(receiver))
{
    // Started last: the thread reads every member above.
    m_thread = std::thread([this] { run(); });
}

MediaWorker::~MediaWorker()
{
    m_stop = true;
    wake();
    if (m_thread.joinable())
        m_thread.join();
}

void MediaWorker::moveTo(qint64 us, int serial)
{
    m_moveUs = us;
    m_moveSerial.store(serial, std::memory_order_release);
    wake();
}

void MediaWorker::release(const MediaDecoder::Piece& piece)
{
    count(piece, -1);
    wake();
}

bool MediaWorker::isFull() const
{
    return m_aheadUs.load() >= kAheadUs || m_aheadPictures.load() >= kAheadPictures;
}

// Sound times the decoding ahead; a source without sound is timed by its pictures.
void MediaWorker::count(const MediaDecoder::Piece& piece, int sign)
{
    const bool video = piece.kind == MediaDecoder::Piece::Kind::Video;
    if (video)
        m_aheadPictures += sign;
    if (video != m_timedBySound.load())
        m_aheadUs += sign * piece.durationUs;
}

void MediaWorker::wake()
{
    m_wakeups.fetch_add(1, std::memory_order_release);
    m_wakeups.notify_all();
}

void MediaWorker::post(Report report)
{
    QMetaObject::invokeMethod(
        m_context, [receiver = m_receiver, report = std::move(report)]() mutable { receiver(std::move(report)); },
        Qt::QueuedConnection);
}

void MediaWorker::run()
{
    pthread_setname_np(pthread_self(), "brindle-media");
    const LiveThread live(s_liveThreads);
    MediaDecoder decoder([this] { return m_stop.load(std::memory_order_relaxed); });
    if (!decoder.open(m_source, m_streams)) {
        if (!m_stop)
            post({ .kind = Report::Kind::OpenFailed });
        return;
    }
    m_timedBySound = decoder.hasAudio();
    post({ .kind = Report::Kind::Opened, .durationUs = decoder.durationUs(), .videoSize = decoder.videoSize(),
        .hasAudio = decoder.hasAudio(), .sampleRate = decoder.sampleRate(), .channels = decoder.channels() });

    int serial = 0;
    bool ended = false;
    for (;;) {
        // Read before the tests below: a change made after it wakes the wait at once.
        const unsigned wakeups = m_wakeups.load(std::memory_order_acquire);
        if (m_stop)
            return;
        const int wanted = m_moveSerial.load(std::memory_order_acquire);
        if (wanted != serial) {
            postBatch(serial);
            serial = wanted;
            decoder.seek(m_moveUs.load());
            ended = false;
            continue;
        }
        if (ended || isFull()) {
            postBatch(serial);
            m_wakeups.wait(wakeups, std::memory_order_acquire);
            continue;
        }
        std::optional<MediaDecoder::Piece> piece = decoder.next();
        if (!piece) {
            ended = true;
            postBatch(serial);
            if (!m_stop)
                post({ .kind = decoder.readFailed() ? Report::Kind::ReadFailed : Report::Kind::End, .serial = serial });
            continue;
        }
        count(*piece, +1);
        if (piece->kind == MediaDecoder::Piece::Kind::Audio || !m_timedBySound)
            m_batchUs += piece->durationUs;
        if (m_batch.empty())
            m_batchStarted = std::chrono::steady_clock::now();
        addToBatch(std::move(*piece));
        if (m_batchUs >= kBatchUs || m_batch.size() >= kBatchPieces
            || std::chrono::steady_clock::now() - m_batchStarted >= kBatchWait)
            postBatch(serial);
    }
}

// Sound that follows on from the sound before it joins it: the engine then
// takes a few long pieces rather than one for every frame of the source.
void MediaWorker::addToBatch(MediaDecoder::Piece piece)
{
    if (!m_batch.empty() && piece.kind == MediaDecoder::Piece::Kind::Audio) {
        MediaDecoder::Piece& last = m_batch.back();
        if (last.kind == MediaDecoder::Piece::Kind::Audio && std::abs(piece.startUs - last.endUs()) <= kJoinUs) {
            if (last.pcm.capacity() < qsizetype(kBatchBytes))
                last.pcm.reserve(kBatchBytes);
            last.pcm.append(piece.pcm);
            last.durationUs += piece.durationUs;
            return;
        }
    }
    m_batch.push_back(std::move(piece));
}

void MediaWorker::postBatch(int serial)
{
    if (m_batch.empty())
        return;
    post({ .kind = Report::Kind::Pieces, .serial = serial, .pieces = std::move(m_batch) });
    m_batch.clear();
    m_batchUs = 0;
}
