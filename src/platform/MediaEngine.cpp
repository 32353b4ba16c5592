#include "platform/MediaEngine.h"

#include "platform/AppPlugins.h"

namespace {

struct BackendState {
    bool tried = false;
    MediaBackend* backend = nullptr;
};

BackendState& backendState()
{
    static BackendState state;
    return state;
}

MediaBackend* backend()
{
    BackendState& state = backendState();
    if (!state.tried) {
        state.tried = true;
        QString error;
        state.backend = qobject_cast<MediaBackend*>(AppPlugins::instance(QStringLiteral("libbrindle_media.so"), error));
    }
    return state.backend;
}

} // namespace

// The playback's reports, as the engine's signals.
class MediaEngine::Relay final : public MediaReports {
public:
    explicit Relay(MediaEngine& engine) : m_engine(engine) {}

    void openFailed() override { emit m_engine.openFailed(); }
    void readyToPlay() override { emit m_engine.readyToPlay(); }
    void bufferingProgress(int percent) override { emit m_engine.bufferingProgress(percent); }
    void positionChanged(qint64 ms) override { emit m_engine.positionChanged(ms); }
    void durationChanged(qint64 ms) override { emit m_engine.durationChanged(ms); }
    void videoSizeChanged(QSize size) override { emit m_engine.videoSizeChanged(size); }
    void pictureChanged(const QImage& picture) override { emit m_engine.pictureChanged(picture); }
    void finished() override { emit m_engine.finished(); }

private:
    MediaEngine& m_engine;
};

MediaEngine::MediaEngine(MediaStreams streams, QObject* parent)
    : QObject(parent)
    , m_relay(std::make_unique<Relay>(*this))
{
    if (MediaBackend* media = backend())
        m_playback.reset(media->createPlayback(streams, *m_relay));
}

MediaEngine::~MediaEngine() = default;

bool MediaEngine::open(const QString& nameOrUrl)
{
    if (!m_playback)
        return false;
    std::optional<MediaSource> source = MediaSource::resolve(nameOrUrl);
    const bool opens = source.has_value();
    m_playback->open(std::move(source));
    return opens;
}

void MediaEngine::play()
{
    if (m_playback)
        m_playback->play();
}

void MediaEngine::pause()
{
    if (m_playback)
        m_playback->pause();
}

void MediaEngine::stop()
{
    if (m_playback)
        m_playback->stop();
}

bool MediaEngine::isPlaying() const
{
    return m_playback && m_playback->isPlaying();
}

qint64 MediaEngine::positionUs() const
{
    return m_playback ? m_playback->positionUs() : 0;
}

void MediaEngine::setPositionUs(qint64 us)
{
    if (m_playback)
        m_playback->setPositionUs(us);
}

qint64 MediaEngine::durationUs() const
{
    return m_playback ? m_playback->durationUs() : 0;
}

float MediaEngine::volume() const
{
    return m_playback ? m_playback->volume() : 1.0f;
}

void MediaEngine::setVolume(float volume)
{
    if (m_playback)
        m_playback->setVolume(volume);
}

int MediaEngine::liveWorkerThreads()
{
    const BackendState& state = backendState();
    return state.backend ? state.backend->liveWorkerThreads() : 0;
}
