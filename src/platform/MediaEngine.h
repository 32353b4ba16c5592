// The app's one media engine: it plays a sound file or a stream on FFmpeg.
// A source is opened and decoded on a worker thread (MediaWorker); here, on
// the main thread, are the clock, the sound output and the reports. Sound
// goes out through the default audio device (QAudioSink); a machine without
// one plays in silence on the same clock, so positions, pictures and the end
// come all the same. Pictures are handed out as they fall due. Media that
// outlasts the duration its source states (an estimate, or a container's
// rounding) is played to its real end; the position stops at the duration.
//
// Every report is a signal on the main thread: open failed, ready to play,
// buffering percent (while playback waits for data), position, duration,
// video size, a new picture, and the end. Stopping (and destroying) the
// engine ends the worker thread and frees all FFmpeg holds before it returns.
#pragma once

#include "platform/MediaDecoder.h"
#include "platform/MediaSource.h"
#include "platform/MediaWorker.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <deque>
#include <memory>
#include <optional>

class QAudioSink;
class QIODevice;

class MediaEngine : public QObject {
    Q_OBJECT
public:
    explicit MediaEngine(MediaDecoder::Streams streams, QObject* parent = nullptr);
    ~MediaEngine() override;

    // Takes a new source (see MediaSource for what is opened) and starts
    // opening it; false, with nothing started, for a refused source.
    bool open(const QString& nameOrUrl);
    // Playback starts as soon as the source is open and enough is decoded.
    // After a stop or the end the source is opened again, at the position.
    void play();
    void pause();
    // Ends playback, the worker thread and the connection; the source and
    // the position stay.
    void stop();

    // Asked to play, and neither paused, stopped, ended nor failed.
    bool isPlaying() const { return m_playing; }
    qint64 positionUs() const;
    void setPositionUs(qint64 us);
    // 0 until the source is open, and for a source that does not say.
    qint64 durationUs() const { return m_durationUs; }
    float volume() const { return m_volume; }
    // 0 (silent) to 1 (full).
    void setVolume(float volume);

signals:
    void openFailed();
    void readyToPlay();
    void bufferingProgress(int percent);
    void positionChanged(qint64 ms);
    void durationChanged(qint64 ms);
    void videoSizeChanged(QSize size);
    void pictureChanged(const QImage& picture);
    void finished();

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

    const MediaDecoder::Streams m_streams;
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
