// The stream player: one shared player of network streams and video files
// over the media engine. A screen takes it, makes itself its delegate, names
// the view the video is drawn in, opens a URL and stops it again; the player
// reports open failed, ready to play, buffering percent, position, video size
// and duration to the delegate on the main thread. Only the delegate of the
// moment hears the reports; with none they go nowhere.
//
// Screen type 0, the only one, fits the picture inside the view.
#pragma once

#include "platform/MediaEngine.h"
#include "platform/VideoFrameView.h"

#include <QObject>
#include <QPointer>

class StreamPlayerDelegate;

class StreamPlayer : public QObject {
    Q_OBJECT
public:
    // The same player every time; it lives as long as the application.
    static StreamPlayer& sharedPlayer();
    // Drops the shared player, as in a fresh process (tests).
    static void resetForTesting();

    StreamPlayerDelegate* delegate() const { return m_delegate; }
    void setDelegate(StreamPlayerDelegate* delegate) { m_delegate = delegate; }
    bool autoPlayAfterOpen() const { return m_autoPlay; }
    void setAutoPlayAfterOpen(bool autoPlay) { m_autoPlay = autoPlay; }
    // The view the video is drawn inside, or none.
    void setVideoContainer(QWidget* container);
    int screenType() const { return m_screenType; }
    void setScreenType(int type) { m_screenType = type; }

    // Starts opening the URL; false, with nothing started, for a source the
    // media rules refuse. The outcome is reported later.
    bool openMedia(const QString& url);
    // Ends playback and releases the connection.
    void stop();

    // Test access.
    MediaEngine& engine() { return m_engine; }
    VideoFrameView* videoView() const { return m_videoView; }

private:
    explicit StreamPlayer(QObject* parent);
    void showPicture(const QImage& picture);

    MediaEngine m_engine;
    StreamPlayerDelegate* m_delegate = nullptr;
    bool m_autoPlay = false;
    int m_screenType = 0;
    QPointer<VideoFrameView> m_videoView;

    static inline QPointer<StreamPlayer> s_shared;
};
