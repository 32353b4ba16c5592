/*
 * Makes each playback an FfmpegPlayback, which decodes on a MediaWorker thread, and reports how
 * many of those worker threads are live.
 */
#include "platform/media/MediaPlugin.h"

#include "platform/media/FfmpegPlayback.h"
#include "platform/media/MediaWorker.h"

MediaPlayback* MediaPlugin::createPlayback(MediaStreams streams, MediaReports& reports)
{
    return new FfmpegPlayback(streams, reports);
}

int MediaPlugin::liveWorkerThreads() const
{
    return MediaWorker::liveThreads();
}
