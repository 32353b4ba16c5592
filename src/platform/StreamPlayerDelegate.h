// What the stream player reports to the screen that uses it, always on the
// main thread. Each report has a default that ignores it.
#pragma once

#include <QtGlobal>

class StreamPlayerDelegate {
public:
    virtual ~StreamPlayerDelegate() = default;

    virtual void streamPlayerOpenFailed() {}
    virtual void streamPlayerReadyToPlay() {}
    virtual void streamPlayerBufferingPercent(int) {}
    virtual void streamPlayerMediaPosition(quint64) {}
    virtual void streamPlayerVideoSize(int, int) {}
    virtual void streamPlayerMediaDuration(quint64) {}
};
