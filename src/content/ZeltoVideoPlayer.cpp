#include "content/ZeltoVideoPlayer.h"

#include "content/StreamingViewController.h"
#include "engine/NorvikWorkflowAction.h"
#include "pages/PageHost.h"

#include <QCoreApplication>

ZeltoVideoPlayer* ZeltoVideoPlayer::getInstance()
{
    if (!s_instance)
        s_instance = new ZeltoVideoPlayer();
    return s_instance;
}

void ZeltoVideoPlayer::resetForTesting()
{
    delete s_instance.data();
}

ZeltoVideoPlayer::ZeltoVideoPlayer()
    : QObject(QCoreApplication::instance())
{
}

void ZeltoVideoPlayer::initFile(const QString& url)
{
    m_videofileName = url;
    playRTMP(url);
}

void ZeltoVideoPlayer::playRTMP(const QString& url)
{
    auto* screen = new StreamingViewController(url);
    screen->presentOn(PageHost::hostView());
    m_presented = screen;
}
