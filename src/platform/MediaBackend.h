// The seam between the app and its media engine. FFmpeg and Qt Multimedia,
// with the codecs and sound servers beneath them, are a hundred-odd libraries,
// and most launches play nothing; so decoding and sound output live in a
// plugin ("brindle_media") that the first MediaEngine loads. This header is
// all the two sides share: the plugin is handed a resolved MediaSource and
// reports back through MediaReports.
#pragma once

#include "platform/MediaSource.h"

#include <QtPlugin>

#include <optional>

class QImage;
class QSize;

enum class MediaStreams { Audio, AudioAndVideo };

// What one playback reports, on the thread that made it, as it happens. A
// receiver may stop the playback from any report.
class MediaReports {
public:
    virtual ~MediaReports() = default;
    // The source could not be opened, or not read to its end.
    virtual void openFailed() = 0;
    virtual void readyToPlay() = 0;
    virtual void bufferingProgress(int percent) = 0;
    virtual void positionChanged(qint64 ms) = 0;
    virtual void durationChanged(qint64 ms) = 0;
    virtual void videoSizeChanged(QSize size) = 0;
    virtual void pictureChanged(const QImage& picture) = 0;
    virtual void finished() = 0;
};

// One source at a time played; MediaEngine says what each call does.
class MediaPlayback {
public:
    virtual ~MediaPlayback() = default;
    // Nothing: a refused source, which leaves the playback with none.
    virtual void open(std::optional<MediaSource> source) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    virtual qint64 positionUs() const = 0;
    virtual void setPositionUs(qint64 us) = 0;
    virtual qint64 durationUs() const = 0;
    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;
};

class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    // A new playback that reports to `reports`, which outlives it.
    virtual MediaPlayback* createPlayback(MediaStreams streams, MediaReports& reports) = 0;
    // How many decoding threads are running in the process now.
    virtual int liveWorkerThreads() const = 0;
};

#define BrindleMediaBackend_iid "org.brindle.MediaBackend/1"
Q_DECLARE_INTERFACE(MediaBackend, BrindleMediaBackend_iid)
