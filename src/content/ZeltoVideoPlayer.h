// The video front end of the services: "playVideoOnline" hands it a URL and
// it presents a new stream screen with that URL over the page host. It keeps
// the last URL and the workflow state it was given; nothing in the video path
// raises a signal, and its play, pause and stop act on a platform movie
// player that is never given anything to show, so they show nothing.
#pragma once

#include "content/StreamingViewController.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class NorvikWorkflowAction;

class ZeltoVideoPlayer : public QObject {
    Q_OBJECT
public:
    // The one front end, made on first use; it lives as long as the application.
    static ZeltoVideoPlayer* getInstance();
    // Drops the front end, as in a fresh process (tests).
    static void resetForTesting();

    void initFile(const QString& url);
    // Presents a stream screen for the URL on the page host.
    void playRTMP(const QString& url);
    void play() {}
    void pause() {}
    void stop() {}
    void setEndToPart(int) {}
    void next() {}
    void previous() {}

    const QString& videofileName() const { return m_videofileName; }
    const std::shared_ptr<NorvikWorkflowAction>& action() const { return m_action; }
    void setAction(std::shared_ptr<NorvikWorkflowAction> action) { m_action = std::move(action); }
    // The screen presented last, while it is on screen (tests).
    StreamingViewController* presentedScreen() const { return m_presented; }

private:
    ZeltoVideoPlayer();

    QString m_videofileName;
    std::shared_ptr<NorvikWorkflowAction> m_action;
    QPointer<StreamingViewController> m_presented;

    static inline QPointer<ZeltoVideoPlayer> s_instance;
};
