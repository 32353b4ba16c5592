#include "platform/StreamPlayer.h"

#include "platform/StreamPlayerDelegate.h"
#include "platform/VideoFrameView.h"

#include <QCoreApplication>

StreamPlayer& StreamPlayer::sharedPlayer()
{
    if (!s_shared)
        s_shared = new StreamPlayer(QCoreApplication::instance());
    return *s_shared;
}

void StreamPlayer::resetForTesting()
{
    delete s_shared.data();
}

StreamPlayer::StreamPlayer(QObject* parent)
    : QObject(parent)
    , m_engine(MediaStreams::AudioAndVideo)
{
    connect(&m_engine, &MediaEngine::openFailed, this, [this] {
        if (m_delegate)
            m_delegate->streamPlayerOpenFailed();
    });
    connect(&m_engine, &MediaEngine::readyToPlay, this, [this] {
        if (m_delegate)
            m_delegate->streamPlayerReadyToPlay();
    });
    connect(&m_engine, &MediaEngine::bufferingProgress, this, [this](int percent) {
        if (m_delegate)
            m_delegate->streamPlayerBufferingPercent(percent);
    });
    connect(&m_engine, &MediaEngine::positionChanged, this, [this](qint64 ms) {
        if (m_delegate)
            m_delegate->streamPlayerMediaPosition(quint64(ms));
    });
    connect(&m_engine, &MediaEngine::videoSizeChanged, this, [this](QSize size) {
        if (m_delegate)
            m_delegate->streamPlayerVideoSize(size.width(), size.height());
    });
    connect(&m_engine, &MediaEngine::durationChanged, this, [this](qint64 ms) {
        if (m_delegate)
            m_delegate->streamPlayerMediaDuration(quint64(ms));
    });
    connect(&m_engine, &MediaEngine::pictureChanged, this, &StreamPlayer::showPicture);
    // Nothing plays on past the application's loop.
    if (parent)
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &StreamPlayer::stop);
}

void StreamPlayer::setVideoContainer(QWidget* container)
{
    delete m_videoView.data();
    if (container)
        m_videoView = new VideoFrameView(container);
}

bool StreamPlayer::openMedia(const QString& url)
{
    if (!m_engine.open(url))
        return false;
    if (m_videoView)
        m_videoView->clear();
    if (m_autoPlay)
        m_engine.play();
    return true;
}

void StreamPlayer::stop()
{
    m_engine.stop();
}

void StreamPlayer::showPicture(const QImage& picture)
{
    if (m_videoView)
        m_videoView->setPicture(picture);
}
