// The media engine inside the media plugin (see MediaEngine for what it
// does): a source is opened and decoded on a worker thread (MediaWorker);
// here, on the thread that made it, are the clock, the sound output and the
// reports. Sound goes out through the default audio device (QAudioSink); a
// machine without one plays in silence on the same clock.
#pragma once

#include "platform/MediaBackend.h"
#include "platform/media/MediaDecoder.h"
#include "platform/media/MediaWorker.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>

class QAudioSink;
class QIODevice;

class FfmpegPlayback : public QObject, public MediaPlayback {
public:
    FfmpegPlayback(MediaStreams streams, MediaReports& reports);
    ~FfmpegPlayback() override;

    void open(std::optional<MediaSource> source) override;
    void play() override;
    void pause() override;
    void stop() override;
    bool isPlaying() const override { return m_playing; }
    qint64 positionUs() const override;
    void setPositionUs(qint64 us) override;
    qint64 durationUs() const override { return m_durationUs; }
    float volume() const override { return m_volume; }
    void setVolume(float volume) override;

private:
    void startWorker();
    void closeWorker();
    void receive(int session, MediaWorker::Report report);
    void takePiece(int serial, MediaDecoder::Piece piece);
    void dropQueued();
    void startBuffering();
    void updateBuffering();
    int bufferedPercent() const;
    void startClock();
    void stopClock();
    bool clockRuns() const { return m_clockRun.isValid(); }
    // The clock itself, which runs on past the stated duration while decoded
    // media is still to be played (the reported position stops there).
    qint64 clockUs() const;
    void tick();
    void feedSound(qint64 now);
    void showPicture(qint64 now);
    void reportPosition(qint64 now);
    void finish();
    void openSink();
    void closeSink();

    const MediaStreams m_streams;
    MediaReports& m_reports;
    std::optional<MediaSource> m_source;
    std::unique_ptr<MediaWorker> m_worker;
    // Reports of an earlier worker (session) or an earlier move (serial) are stale.
    int m_session = 0;
    int m_serial = 0;
    bool m_opened = false;
    bool m_failed = false;
    bool m_playing = false;
    bool m_buffering = false;
    bool m_endSeen = false;
    // The end seen was a read error.
    bool m_readFailed = false;
    bool m_hasAudio = false;
    int m_sampleRate = 0;
    int m_channels = 0;
    qint64 m_durationUs = 0;

    qint64 m_clockBaseUs = 0;
    QElapsedTimer m_clockRun;
    qint64 m_lastEndUs = 0;
    qint64 m_lastReportedUs = -1;
    int m_lastPercent = -1;
    std::deque<MediaDecoder::Piece> m_sounds;
    std::deque<MediaDecoder::Piece> m_pictures;
    qsizetype m_soundWritten = 0;
    QTimer m_tick;

    QAudioSink* m_sink = nullptr;
    QIODevice* m_sinkInput = nullptr;
    float m_volume = 1.0f;
};
