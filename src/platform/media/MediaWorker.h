// The media engine's decoding thread, one for each opened source. It opens
// the source, then decodes ahead of playback until a few seconds of sound (or
// a few dozen pictures) wait to be played, and sleeps until the engine takes
// some, asks it to move, or tells it to stop. Everything it finds goes to the
// engine's thread as a Report, posted through the engine's event loop; the
// decoded pieces travel in batches (half a second of media, or a tenth of a
// second's decoding), so that the two threads meet a few times a second
// rather than at every frame. Beyond that
// the two share only a few atomic counters, so neither ever waits on a lock.
// Destroying the worker interrupts whatever FFmpeg is doing, wakes the thread
// and waits for it to end, so nothing of it outlives its owner.
#pragma once

#include "platform/media/MediaDecoder.h"
#include "platform/MediaSource.h"

#include <QSize>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

class QObject;

class MediaWorker {
public:
    struct Report {
        // ReadFailed ends the pieces as End does, where the source could not be read to its end.
        enum class Kind { Opened, OpenFailed, Pieces, End, ReadFailed };
        Kind kind = Kind::Opened;
        // The move (seek) that the pieces or the end belong to; 0 before any.
        int serial = 0;
        // In the order they were decoded.
        std::vector<MediaDecoder::Piece> pieces {};
        // Opened: what the source holds.
        qint64 durationUs = 0;
        QSize videoSize {};
        bool hasAudio = false;
        int sampleRate = 0;
        int channels = 0;
    };
    // Called on the context's thread, once for each report, while the context lives.
    using Receiver = std::function<void(Report)>;

    MediaWorker(MediaSource source, MediaStreams streams, QObject* context, Receiver receiver);
    ~MediaWorker();
    MediaWorker(const MediaWorker&) = delete;
    MediaWorker& operator=(const MediaWorker&) = delete;

    // Decoding goes on from the key frame at or before `us`; the pieces from
    // there carry `serial`.
    void moveTo(qint64 us, int serial);
    // The owner is done with a piece it was sent (played, shown or dropped).
    void release(const MediaDecoder::Piece& piece);
    // Whether the worker has decoded as far ahead as it goes and waits.
    bool isFull() const;

    // How many worker threads are running in the process now.
    static int liveThreads() { return s_liveThreads.load(); }

private:
    void run();
    void post(Report report);
    void addToBatch(MediaDecoder::Piece piece);
    // Sends the pieces decoded since the last batch, when there are any.
    void postBatch(int serial);
    void wake();
    // +1 when a piece is sent, -1 when it is released.
    void count(const MediaDecoder::Piece& piece, int sign);

    const MediaSource m_source;
    const MediaStreams m_streams;
    QObject* const m_context;
    const Receiver m_receiver;

    std::atomic<bool> m_stop { false };
    std::atomic<unsigned> m_wakeups { 0 };
    std::atomic<bool> m_timedBySound { true };
    std::atomic<qint64> m_aheadUs { 0 };
    std::atomic<int> m_aheadPictures { 0 };
    std::atomic<qint64> m_moveUs { 0 };
    std::atomic<int> m_moveSerial { 0 };
    // The worker thread's own: what it has decoded and not yet sent.
    std::vector<MediaDecoder::Piece> m_batch;
    qint64 m_batchUs = 0;
    std::chrono::steady_clock::time_point m_batchStarted;
    std::thread m_thread;

    static inline std::atomic<int> s_liveThreads { 0 };
};
