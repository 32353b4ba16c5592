#include "platform/media/FfmpegPlayback.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>

namespace {

// Playback (re)starts once this much lies decoded ahead of the clock.
constexpr qint64 kPrebufferUs = 1'000'000;
// Sound is written to the device at most this far ahead of the clock.
constexpr qint64 kSoundLeadUs = 200'000;
// Sound this late (the device stalled) is dropped rather than played.
constexpr qint64 kSoundLateUs = 200'000;
constexpr qint64 kPositionReportUs = 250'000;
constexpr int kTickMs = 10;

} // namespace

FfmpegPlayback::FfmpegPlayback(MediaStreams streams, MediaReports& reports)
    : m_streams(streams)
    , m_reports(reports)
{
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &FfmpegPlayback::tick);
}

FfmpegPlayback::~FfmpegPlayback()
{
    closeWorker();
}

void FfmpegPlayback::open(std::optional<MediaSource> source)
{
    closeWorker();
    m_playing = false;
    m_failed = false;
    m_clockBaseUs = 0;
    m_durationUs = 0;
    m_source = std::move(source);
    if (m_source)
        startWorker();
}

void FfmpegPlayback::startWorker()
{
    ++m_session;
    m_serial = 0;
    m_opened = false;
    m_endSeen = false;
    m_readFailed = false;
    m_lastEndUs = m_clockBaseUs;
    m_lastReportedUs = -1;
    m_worker = std::make_unique<MediaWorker>(*m_source, m_streams, this,
        [this, session = m_session](MediaWorker::Report report) { receive(session, std::move(report)); });
    if (m_clockBaseUs > 0)
        m_worker->moveTo(m_clockBaseUs, ++m_serial);
}

void FfmpegPlayback::closeWorker()
{
    stopClock();
    m_buffering = false;
    m_sounds.clear();
    m_pictures.clear();
    m_soundWritten = 0;
    // Waits for the thread; its reports still queued are stale from here on.
    m_worker.reset();
    ++m_session;
    m_opened = false;
    m_endSeen = false;
    closeSink();
}

void FfmpegPlayback::receive(int session, MediaWorker::Report report)
{
    if (session != m_session || !m_worker)
        return;
    switch (report.kind) {
    case MediaWorker::Report::Kind::OpenFailed:
        closeWorker();
        m_failed = true;
        m_playing = false;
        m_reports.openFailed();
        return;
    case MediaWorker::Report::Kind::Opened:
        m_opened = true;
        m_hasAudio = report.hasAudio;
        m_sampleRate = report.sampleRate;
        m_channels = report.channels;
        m_durationUs = report.durationUs;
        m_reports.durationChanged(m_durationUs / 1000);
        if (report.videoSize.isValid())
            m_reports.videoSizeChanged(report.videoSize);
        m_reports.readyToPlay();
        if (m_playing && m_worker)
            startBuffering();
        return;
    case MediaWorker::Report::Kind::Pieces:
        // A receiver of the reports on the way may stop the engine (a new session).
        for (MediaDecoder::Piece& piece : report.pieces) {
            if (session != m_session)
                return;
            takePiece(report.serial, std::move(piece));
        }
        return;
    case MediaWorker::Report::Kind::End:
    case MediaWorker::Report::Kind::ReadFailed:
        if (report.serial != m_serial)
            return;
        m_endSeen = true;
        // What was decoded before the failure is played; then the failure is
        // reported where the end would be.
        m_readFailed = report.kind == MediaWorker::Report::Kind::ReadFailed;
        if (m_buffering)
            updateBuffering();
        return;
    }
}

void FfmpegPlayback::takePiece(int serial, MediaDecoder::Piece piece)
{
    if (serial != m_serial) {
        m_worker->release(piece);
        return;
    }
    m_lastEndUs = std::max(m_lastEndUs, piece.endUs());
    if (piece.kind == MediaDecoder::Piece::Kind::Audio)
        m_sounds.push_back(std::move(piece));
    else
        m_pictures.push_back(std::move(piece));
    if (m_buffering)
        updateBuffering();
}

void FfmpegPlayback::dropQueued()
{
    for (const auto* queue : { &m_sounds, &m_pictures }) {
        for (const MediaDecoder::Piece& piece : *queue)
            m_worker->release(piece);
    }
    m_sounds.clear();
    m_pictures.clear();
    m_soundWritten = 0;
}

void FfmpegPlayback::play()
{
    if (m_playing || m_failed || !m_source)
        return;
    m_playing = true;
    if (!m_worker)
        startWorker();
    else if (m_opened)
        startBuffering();
}

void FfmpegPlayback::pause()
{
    m_playing = false;
    m_buffering = false;
    stopClock();
}

void FfmpegPlayback::stop()
{
    m_playing = false;
    closeWorker();
}

qint64 FfmpegPlayback::clockUs() const
{
    return m_clockBaseUs + (clockRuns() ? m_clockRun.nsecsElapsed() / 1000 : 0);
}

qint64 FfmpegPlayback::positionUs() const
{
    const qint64 us = clockUs();
    return m_durationUs > 0 ? std::min(us, m_durationUs) : us;
}

void FfmpegPlayback::setPositionUs(qint64 us)
{
    us = std::max<qint64>(0, us);
    if (m_durationUs > 0)
        us = std::min(us, m_durationUs);
    stopClock();
    m_buffering = false;
    m_clockBaseUs = us;
    m_lastReportedUs = -1;
    if (!m_worker)
        return;
    dropQueued();
    m_endSeen = false;
    m_readFailed = false;
    m_lastEndUs = us;
    m_worker->moveTo(us, ++m_serial);
    // Sound already in the device belongs to the old place.
    closeSink();
    if (m_playing && m_opened)
        startBuffering();
}

void FfmpegPlayback::setVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_sink)
        m_sink->setVolume(m_volume);
}

void FfmpegPlayback::startBuffering()
{
    stopClock();
    m_buffering = true;
    m_lastPercent = -1;
    updateBuffering();
}

void FfmpegPlayback::updateBuffering()
{
    const int percent = bufferedPercent();
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        m_reports.bufferingProgress(percent);
    }
    // A receiver may have stopped or paused the engine.
    if (percent < 100 || !m_buffering || !m_worker)
        return;
    m_buffering = false;
    startClock();
}

int FfmpegPlayback::bufferedPercent() const
{
    if (m_endSeen || m_worker->isFull())
        return 100;
    const auto& timing = m_hasAudio ? m_sounds : m_pictures;
    if (timing.empty())
        return 0;
    const qint64 ahead = timing.back().endUs() - clockUs();
    return int(std::clamp<qint64>(ahead * 100 / kPrebufferUs, 0, 100));
}

void FfmpegPlayback::startClock()
{
    if (clockRuns())
        return;
    openSink();
    if (m_sink)
        m_sink->resume();
    m_clockRun.start();
    m_tick.start();
    tick();
}

void FfmpegPlayback::stopClock()
{
    m_tick.stop();
    if (!clockRuns())
        return;
    m_clockBaseUs = clockUs();
    m_clockRun.invalidate();
    if (m_sink)
        m_sink->suspend();
}

void FfmpegPlayback::tick()
{
    if (!clockRuns())
        return;
    // Sound and pictures that outlast the stated duration are played all the
    // same: the end comes when the last of them is done.
    const qint64 now = clockUs();
    feedSound(now);
    // Each report may pause or stop the engine.
    showPicture(now);
    if (!clockRuns())
        return;
    reportPosition(positionUs());
    if (!clockRuns())
        return;
    if (m_endSeen && m_sounds.empty() && m_pictures.empty() && now >= m_lastEndUs) {
        finish();
        return;
    }
    const bool starved = (m_hasAudio ? m_sounds : m_pictures).empty();
    if (!m_endSeen && starved && !m_worker->isFull())
        startBuffering();
}

void FfmpegPlayback::feedSound(qint64 now)
{
    while (!m_sounds.empty()) {
        MediaDecoder::Piece& piece = m_sounds.front();
        const bool due = m_sinkInput ? piece.endUs() <= now - kSoundLateUs : piece.endUs() <= now;
        if (!due) {
            if (!m_sinkInput || piece.startUs > now + kSoundLeadUs)
                return;
            const qsizetype left = piece.pcm.size() - m_soundWritten;
            const qsizetype frameBytes = m_channels * 2;
            const qsizetype room = m_sink->bytesFree() / frameBytes * frameBytes;
            const qint64 written = m_sinkInput->write(piece.pcm.constData() + m_soundWritten, std::min(left, room));
            if (written <= 0)
                return;
            m_soundWritten += written;
            if (m_soundWritten < piece.pcm.size())
                return;
        }
        m_worker->release(piece);
        m_sounds.pop_front();
        m_soundWritten = 0;
    }
}

void FfmpegPlayback::showPicture(qint64 now)
{
    auto due = m_pictures.end();
    for (auto it = m_pictures.begin(); it != m_pictures.end() && it->startUs <= now; ++it)
        due = it;
    if (due == m_pictures.end())
        return;
    const QImage picture = due->picture;
    for (auto it = m_pictures.begin(); it != std::next(due); ++it)
        m_worker->release(*it);
    m_pictures.erase(m_pictures.begin(), std::next(due));
    m_reports.pictureChanged(picture);
}

void FfmpegPlayback::reportPosition(qint64 now)
{
    if (m_lastReportedUs >= 0 && now >= m_lastReportedUs && now - m_lastReportedUs < kPositionReportUs)
        return;
    m_lastReportedUs = now;
    m_reports.positionChanged(now / 1000);
}

// The position goes back to the start, so the next play begins the source
// again; a source that could not be read to its end failed instead, and stays
// failed.
void FfmpegPlayback::finish()
{
    m_playing = false;
    const bool failed = m_readFailed;
    closeWorker();
    if (failed) {
        m_failed = true;
        m_reports.openFailed();
        return;
    }
    m_clockBaseUs = 0;
    m_reports.finished();
}

void FfmpegPlayback::openSink()
{
    if (m_sink || !m_hasAudio || m_sampleRate <= 0 || m_channels <= 0)
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(m_sampleRate);
    format.setChannelCount(m_channels);
    format.setSampleFormat(QAudioFormat::Int16);
    m_sink = new QAudioSink(device, format, this);
    m_sink->setVolume(m_volume);
    m_sinkInput = m_sink->start();
    if (!m_sinkInput || m_sink->error() != QAudio::NoError) {
        closeSink();
        return;
    }
    // A device that fails later leaves the clock to go on alone.
    connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (m_sink && state == QAudio::StoppedState && m_sink->error() != QAudio::NoError)
            QMetaObject::invokeMethod(this, &FfmpegPlayback::closeSink, Qt::QueuedConnection);
    });
}

void FfmpegPlayback::closeSink()
{
    if (!m_sink)
        return;
    QAudioSink* sink = m_sink;
    m_sink = nullptr;
    m_sinkInput = nullptr;
    sink->stop();
    delete sink;
}
