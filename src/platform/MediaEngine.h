// The app's one media engine: it plays a sound file or a stream on FFmpeg.
// The engine itself is a plugin (see MediaBackend), loaded the first time an
// engine is made; this class is its face on the main thread. There a source
// is opened and decoded on a worker thread, and the clock, the sound output
// and the reports stay on the main thread. Sound goes out through the default
// audio device; a machine without one plays in silence on the same clock, so
// positions, pictures and the end come all the same. Pictures are handed out
// as they fall due. Media that outlasts the duration its source states (an
// estimate, or a container's rounding) is played to its real end; the
// position stops at the duration.
//
// Every report is a signal on the main thread: open failed, ready to play,
// buffering percent (while playback waits for data), position, duration,
// video size, a new picture, and the end. Only the real end of the input is
// the end: a source that cannot be read to its end (a broken connection, an
// answer that stops short of its length or of its closing chunk, a read
// error, an index at the end of a file that cannot be jumped in) plays
// what was read and then reports that it failed (openFailed), as one that
// could not be opened does. Stopping (and destroying) the
// engine ends the worker thread and frees all FFmpeg holds before it returns.
// Without the plugin no source opens.
#pragma once

#include "platform/MediaBackend.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <memory>

class MediaEngine : public QObject {
    Q_OBJECT
public:
    explicit MediaEngine(MediaStreams streams, QObject* parent = nullptr);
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
    bool isPlaying() const;
    qint64 positionUs() const;
    void setPositionUs(qint64 us);
    // 0 until the source is open, and for a source that does not say.
    qint64 durationUs() const;
    float volume() const;
    // 0 (silent) to 1 (full).
    void setVolume(float volume);

    // How many decoding threads are running in the process now.
    static int liveWorkerThreads();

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
    class Relay;

    std::unique_ptr<Relay> m_relay;
    // Null when the plugin cannot be loaded. Declared after the relay, so it
    // goes first: it may still report while it stops.
    std::unique_ptr<MediaPlayback> m_playback;
};
