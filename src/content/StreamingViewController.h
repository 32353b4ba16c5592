// The stream screen. The video front end presents it over the page host; it
// hands its URL to the shared stream player, which draws the video in the
// screen's player area, and writes the player's progress in the status line
// in Persian digits: "باز کردن" while opening, "آماده" once ready, the
// buffered percentage while playback waits for data, the elapsed seconds
// while it plays. A failed opening raises the alert "خطا در شبکه!" and the
// screen stays. A URL the player refuses leaves the status line as the screen
// was drawn: it says the address cannot be played.
//
// The back button stops the stream and takes the screen away. When the
// application leaves the foreground (hidden or suspended) the stream stops at
// once; when it comes back the screen closes. The screen turns only to
// landscape.
//
// Ownership: once presented the screen is a child of its own view, so taking
// the view away releases the screen; closing leaves no thread running.
#pragma once

#include "platform/DeviceInfo.h"
#include "platform/StreamPlayerDelegate.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class UIButton;
class UIImageView;
class UITextView;
class UIView;

class StreamingViewController : public QObject, public StreamPlayerDelegate {
    Q_OBJECT
public:
    static constexpr const char* kOpeningText = "باز کردن";
    static constexpr const char* kReadyText = "آماده";
    static constexpr const char* kNetworkErrorText = "خطا در شبکه!";
    // The status line as drawn, seen only when the player refuses the URL.
    static constexpr const char* kRefusedText = "این نشانی پخش نمی‌شود";

    explicit StreamingViewController(const QString& videoUrl, QObject* parent = nullptr);
    ~StreamingViewController() override;

    // Builds the view on first use; viewDidLoad runs then.
    UIView* view();
    // Lays the screen over the whole window area of the host view (its
    // superview, or the host itself) and brings it to the front. With no host
    // the screen is not shown and goes away.
    void presentOn(QWidget* hostView);

    void initSDK();
    void startPlaying();
    void stopPlaying();
    void removeNotification();
    void closeAction();
    void appBecomeActive();
    void appResignActive();
    bool shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation) const;

    void streamPlayerOpenFailed() override;
    void streamPlayerReadyToPlay() override;
    void streamPlayerBufferingPercent(int percent) override;
    void streamPlayerMediaPosition(quint64 ms) override;

    const QString& videoUrl() const { return m_videoUrl; }
    UITextView* statusLabel() const { return m_statusLabel; }
    UIView* playerAreaView() const { return m_playerAreaView; }
    UIButton* closeButton() const { return m_closeButton; }
    UITextView* captionLabel() const { return m_captionLabel; }

private:
    void loadView();
    void viewDidLoad();
    void applicationStateChanged(Qt::ApplicationState state);
    void setStatus(const QString& text);

    QString m_videoUrl;
    QPointer<UIView> m_view;
    UIImageView* m_headerImage = nullptr;
    UITextView* m_captionLabel = nullptr;
    UIView* m_playerAreaView = nullptr;
    UITextView* m_statusLabel = nullptr;
    UIView* m_tbrMain = nullptr;
    UIButton* m_closeButton = nullptr;
    QMetaObject::Connection m_stateObserver;
    bool m_presented = false;
    bool m_inBackground = false;
};
