// The media engine behind MediaEngine, built as a plugin so that the app maps
// FFmpeg and Qt Multimedia only once something is to be played.
#pragma once

#include "platform/MediaBackend.h"

#include <QObject>

class MediaPlugin : public QObject, public MediaBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrindleMediaBackend_iid)
    Q_INTERFACES(MediaBackend)
public:
    MediaPlayback* createPlayback(MediaStreams streams, MediaReports& reports) override;
    int liveWorkerThreads() const override;
};
