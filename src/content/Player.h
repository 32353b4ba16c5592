// The sound player of the services: one for the process, over the media
// engine, with a grey control bar of its own (a position slider, then the
// volume, previous, play-and-pause and next buttons) and a volume slider that
// the volume button shows and hides. The system commands "PlaySound",
// "StopSound" and "PlaySoundSetEndToPart" drive it. Every user action on the
// bar raises the signal whose name the command gave on the workflow state the
// command chose; a name that was not given raises nothing. The service
// decides what "next" and "previous" mean.
//
// The bar sits on a page of the service while its sound plays. When that
// page goes (the service ends), the sound stops with it, without a signal,
// and the player lets go of the state; the next sound gets a new bar.
#pragma once

#include "platform/MediaEngine.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class NorvikWorkflowAction;
class UIButton;
class UISlider;
class QWidget;
class UIView;

class Player : public QObject {
    Q_OBJECT
public:
    // The one player, made on first use; it lives as long as the application.
    static Player* getInstance();
    // Drops the player, as in a fresh process (tests).
    static void resetForTesting();
    // Whether the volume button has the volume slider on the bar (kept across sounds).
    static bool volumeVisible() { return s_volumeVisible; }
    // A page's view has left the screen (its service went back to the
    // portal): its sound ends at once and a bar on it leaves it; the next
    // sound gets a new bar. The page may be shown again later, without the bar.
    static void pageLeftScreen(QWidget* pageView);

    // A bare name is the shipped resource of that name; a "!" name the file
    // of that name in the Downloads folder. Anything else, or a file that is
    // not there, leaves no platform player: the bar still works, silently.
    void initFile(const QString& name);

    // The bar's actions.
    void play();
    void pauseTrack();
    void stop();
    void nextTrack();
    void previousTrack();
    void soundVolume();
    // The end position is not kept.
    void setEndToPart(int) {}
    // The position timer's tick: the position slider follows the sound.
    void updateTime();

    // The platform player of the current sound; null when there is none.
    MediaEngine* player() const { return m_player.get(); }
    bool isUpdatingTime() const { return m_positionTimer.isActive(); }

    UIView* playerControllers();
    UIButton* playButton();
    // Never created: setting its picture has no effect.
    UIButton* pauseButton() const { return nullptr; }
    UIButton* nextButton();
    UIButton* previousButton();
    UIButton* soundButton();
    UISlider* durationSlider();
    UISlider* volumeSlider();

    const std::shared_ptr<NorvikWorkflowAction>& action() const { return m_action; }
    void setAction(std::shared_ptr<NorvikWorkflowAction> action) { m_action = std::move(action); }
    const QString& soundfileName() const { return m_soundfileName; }
    const QImage& playImage() const { return m_playImage; }
    void setPlayImage(const QImage& image) { m_playImage = image; }
    const QImage& pauseImage() const { return m_pauseImage; }
    void setPauseImage(const QImage& image) { m_pauseImage = image; }

    const QString& playSignal() const { return m_playSignal; }
    void setPlaySignal(const QString& name) { m_playSignal = name; }
    const QString& pauseSignal() const { return m_pauseSignal; }
    void setPauseSignal(const QString& name) { m_pauseSignal = name; }
    const QString& nextSignal() const { return m_nextSignal; }
    void setNextSignal(const QString& name) { m_nextSignal = name; }
    const QString& previousSignal() const { return m_previousSignal; }
    void setPreviousSignal(const QString& name) { m_previousSignal = name; }
    // Kept; never raised.
    const QString& endPartSignal() const { return m_endPartSignal; }
    void setEndPartSignal(const QString& name) { m_endPartSignal = name; }
    const QString& seekToSignal() const { return m_seekToSignal; }
    void setSeekToSignal(const QString& name) { m_seekToSignal = name; }
    const QString& stopSignal() const { return m_stopSignal; }
    void setStopSignal(const QString& name) { m_stopSignal = name; }

private:
    Player();
    ~Player() override;

    void buildControllers();
    void letGoOfControllers();
    void controllersGone();
    void audioPlayerDidFinishPlaying();
    void seekFromDurationSlider();
    void tapDurationSlider(QPointF position);
    void setVolumeFromSlider();
    void tapVolumeSlider(QPointF position);
    void raise(const QString& signalName);

    QString m_soundfileName;
    std::unique_ptr<MediaEngine> m_player;
    QPointer<UIView> m_playerControllers;
    UIButton* m_playButton = nullptr;
    UIButton* m_nextButton = nullptr;
    UIButton* m_previousButton = nullptr;
    UIButton* m_soundButton = nullptr;
    QString m_playSignal;
    QString m_pauseSignal;
    QString m_nextSignal;
    QString m_previousSignal;
    QString m_endPartSignal;
    QString m_seekToSignal;
    QString m_stopSignal;
    UISlider* m_durationSlider = nullptr;
    UISlider* m_volumeSlider = nullptr;
    std::shared_ptr<NorvikWorkflowAction> m_action;
    QImage m_playImage;
    QImage m_pauseImage;
    QTimer m_positionTimer;

    static inline QPointer<Player> s_instance;
    static inline bool s_volumeVisible = false;
};
