#include "content/Player.h"

#include "engine/NorvikWorkflowAction.h"
#include "foundation/ZeltoUtils.h"
#include "platform/UIButton.h"
#include "platform/UISlider.h"
#include "platform/UIView.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr int kPositionIntervalMs = 1000;

// A shipped sound's own name, or "!" and the name of a file in Downloads: the
// media engine would also take a path or an address, which no service names.
bool isSoundName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

} // namespace

Player* Player::getInstance()
{
    if (!s_instance)
        s_instance = new Player();
    return s_instance;
}

void Player::resetForTesting()
{
    delete s_instance.data();
    s_volumeVisible = false;
}

Player::Player()
    : QObject(QCoreApplication::instance())
{
    m_positionTimer.setInterval(kPositionIntervalMs);
    connect(&m_positionTimer, &QTimer::timeout, this, &Player::updateTime);
    // Nothing plays on past the application's loop, and the bar (which may be
    // on no window) goes while the application still stands.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { delete this; });
    buildControllers();
}

Player::~Player()
{
    if (m_playerControllers) {
        disconnect(m_playerControllers, nullptr, this, nullptr);
        delete m_playerControllers.data();
    }
}

// The bar's layout, in points, for the screen's width: on a 320-point phone a
// bar 85 high, a position slider 20 high, buttons of 45 at x = 28, 101, 174
// and 247, y = 20, and the volume slider at y = 55.
void Player::buildControllers()
{
    const float s = ZeltoUtils::ipadScale();
    const double width = ZeltoUtils::getDynamicScreenSize().width();
    const int barHeight = int(85 * s);
    const int sliderHeight = int(20 * s);
    const int volumeHeight = int(20 * s);
    const int side = barHeight - sliderHeight - volumeHeight;
    const int gap = int((width - 4 * side) / 5);

    auto* bar = new UIView();
    bar->setFrame(QRectF(0, 0, width, barHeight));
    bar->setBackgroundColor(QColor(Qt::gray));
    m_durationSlider = new UISlider(bar);
    m_durationSlider->setFrame(QRectF(0, 0, width, sliderHeight));
    m_durationSlider->setValue(0);
    m_durationSlider->addTarget([this](UISlider*) { seekFromDurationSlider(); }, UISlider::Event::TouchUpInside);
    m_durationSlider->addTarget([this](UISlider*) { seekFromDurationSlider(); }, UISlider::Event::TouchUpOutside);
    m_durationSlider->setTapTarget([this](UISlider*, QPointF position) { tapDurationSlider(position); });

    auto button = [&](int index, void (Player::*action)()) {
        auto* made = new UIButton(bar);
        made->setFrame(QRectF(gap * (index + 1) + side * index, sliderHeight, side, side));
        made->addTarget([this, action](UIButton*) { (this->*action)(); }, UIButton::Event::TouchUpInside);
        return made;
    };
    m_soundButton = button(0, &Player::soundVolume);
    m_previousButton = button(1, &Player::previousTrack);
    m_playButton = button(2, &Player::play);
    m_nextButton = button(3, &Player::nextTrack);

    m_volumeSlider = new UISlider(bar);
    m_volumeSlider->setFrame(QRectF(0, barHeight - volumeHeight - 10, width / 3, volumeHeight));
    m_volumeSlider->setMinimumValue(0);
    m_volumeSlider->setMaximumValue(1);
    m_volumeSlider->setValue(m_player ? m_player->volume() : 1);
    m_volumeSlider->addTarget([this](UISlider*) { setVolumeFromSlider(); }, UISlider::Event::TouchUpInside);
    m_volumeSlider->addTarget([this](UISlider*) { setVolumeFromSlider(); }, UISlider::Event::TouchUpOutside);
    m_volumeSlider->setTapTarget([this](UISlider*, QPointF position) { tapVolumeSlider(position); });
    m_volumeSlider->setVisible(s_volumeVisible);

    m_playerControllers = bar;
    connect(bar, &QObject::destroyed, this, &Player::controllersGone);
}

void Player::pageLeftScreen(QWidget* pageView)
{
    if (!s_instance || !s_instance->m_playerControllers || !pageView)
        return;
    if (pageView->isAncestorOf(s_instance->m_playerControllers))
        s_instance->letGoOfControllers();
}

// The bar may be handling the event that left the page (its button raised a
// signal that ended the service), so it is deleted only once that event is
// over. The player lets go of it and of its sound now, so that a sound asked
// for before then gets a bar of its own, which that deletion cannot take.
void Player::letGoOfControllers()
{
    UIView* bar = m_playerControllers;
    disconnect(bar, nullptr, this, nullptr);
    m_playerControllers = nullptr;
    UIView::removeFromSuperview(bar);
    bar->deleteLater();
    controllersGone();
}

// The page that held the bar went, and the bar with it: so does the sound.
void Player::controllersGone()
{
    m_playButton = m_nextButton = m_previousButton = m_soundButton = nullptr;
    m_durationSlider = m_volumeSlider = nullptr;
    m_positionTimer.stop();
    m_player.reset();
    m_action.reset();
}

UIView* Player::playerControllers()
{
    if (!m_playerControllers)
        buildControllers();
    return m_playerControllers;
}

UIButton* Player::playButton()
{
    playerControllers();
    return m_playButton;
}

UIButton* Player::nextButton()
{
    playerControllers();
    return m_nextButton;
}

UIButton* Player::previousButton()
{
    playerControllers();
    return m_previousButton;
}

UIButton* Player::soundButton()
{
    playerControllers();
    return m_soundButton;
}

UISlider* Player::durationSlider()
{
    playerControllers();
    return m_durationSlider;
}

UISlider* Player::volumeSlider()
{
    playerControllers();
    return m_volumeSlider;
}

void Player::initFile(const QString& name)
{
    m_soundfileName = name;
    m_player.reset();
    if (!isSoundName(name))
        return;
    m_player = std::make_unique<MediaEngine>(MediaStreams::Audio);
    if (!m_player->open(name)) {
        m_player.reset();
        return;
    }
    m_player->setVolume(volumeSlider()->value() / std::max(volumeSlider()->maximumValue(), 1e-6f));
    connect(m_player.get(), &MediaEngine::finished, this, &Player::audioPlayerDidFinishPlaying);
    // A sound that cannot be read to its end finishes unsuccessfully, as the phone's player did.
    connect(m_player.get(), &MediaEngine::openFailed, this, &Player::audioPlayerDidFinishPlaying);
    // The sound is opened on the media engine's thread: its length comes a moment later.
    connect(m_player.get(), &MediaEngine::durationChanged, this,
        [this](qint64 ms) { durationSlider()->setMaximumValue(float(ms) / 1000); });
}

void Player::play()
{
    if (m_player && m_player->isPlaying()) {
        pauseTrack();
        return;
    }
    playButton()->setImage(m_pauseImage);
    m_positionTimer.start();
    if (!m_soundfileName.isEmpty() && m_player)
        m_player->play();
    durationSlider()->setMaximumValue(m_player ? float(m_player->durationUs()) / 1e6f : 0);
    raise(m_playSignal);
}

void Player::pauseTrack()
{
    playButton()->setImage(m_playImage);
    m_positionTimer.stop();
    if (!m_soundfileName.isEmpty() && m_player)
        m_player->pause();
    raise(m_pauseSignal);
}

void Player::stop()
{
    m_positionTimer.stop();
    if (!m_soundfileName.isEmpty() && m_player)
        m_player->stop();
    durationSlider()->setValue(0);
    raise(m_stopSignal);
}

void Player::nextTrack()
{
    raise(m_nextSignal);
}

void Player::previousTrack()
{
    raise(m_previousSignal);
}

void Player::soundVolume()
{
    s_volumeVisible = !s_volumeVisible;
    volumeSlider()->setVisible(s_volumeVisible);
    if (s_volumeVisible)
        volumeSlider()->raise();
}

void Player::updateTime()
{
    // A thumb the user holds is not pulled away from under the finger.
    if (durationSlider()->isTracking())
        return;
    durationSlider()->setValue(m_player ? float(m_player->positionUs()) / 1e6f : 0);
}

void Player::audioPlayerDidFinishPlaying()
{
    m_positionTimer.stop();
    playButton()->setImage(m_playImage);
}

void Player::seekFromDurationSlider()
{
    if (m_player)
        m_player->setPositionUs(qint64(double(durationSlider()->value()) * 1e6));
    raise(m_seekToSignal);
}

void Player::tapDurationSlider(QPointF position)
{
    UISlider* slider = durationSlider();
    if (slider->isTracking() || slider->width() <= 0)
        return;
    const double fraction = position.x() / slider->width();
    slider->setValue(float(slider->minimumValue() + fraction * (slider->maximumValue() - slider->minimumValue())));
    seekFromDurationSlider();
}

void Player::setVolumeFromSlider()
{
    UISlider* slider = volumeSlider();
    if (m_player && slider->maximumValue() > 0)
        m_player->setVolume(slider->value() / slider->maximumValue());
}

void Player::tapVolumeSlider(QPointF position)
{
    UISlider* slider = volumeSlider();
    if (slider->isTracking() || slider->width() <= 0)
        return;
    const double fraction = position.x() / slider->width();
    slider->setValue(float(slider->minimumValue() + fraction * (slider->maximumValue() - slider->minimumValue())));
    setVolumeFromSlider();
}

void Player::raise(const QString& signalName)
{
    if (signalName.isEmpty() || !m_action)
        return;
    // The state may run commands that end in a new sound: keep it alive meanwhile.
    const std::shared_ptr<NorvikWorkflowAction> action = m_action;
    action->doSignal(signalName);
}
