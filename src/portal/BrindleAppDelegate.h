#pragma once
// The application around everything else: the launch order that reads the
// options, seeds the store on a first launch and builds the home screen
// before the window is first shown.
//
// Launch: the Documents folder locked for the app's life, a 1.0 s wait, the
// icon badge cleared, the options record made, the home layout chosen by the
// default menu's type, the seed list read and the store seeded (initial), the
// home screen made and its view loaded (which starts the default service and
// lays the sign-up screen over it), the view moved 20 points down below the
// status bar, and the window shown.
//
// The app runs once per Documents folder: a launch on a folder that another
// copy of the app holds does nothing but say so, in the window and on stderr,
// and ends once the user has read it (its button, or closing the window). It
// never opens the store, which is the other copy's. A running copy whose
// folder another copy holds by now (the folder or its lock file was removed,
// and the app launched there again) says the same and ends once read, from
// the moment its store finds it so.

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class BrindleViewController;
class DocumentsFolderLock;
class MobileSettings;
class QWidget;

class BrindleAppDelegate : public QObject {
    Q_OBJECT
public:
    using Waiter = std::function<void(std::chrono::milliseconds)>;

    explicit BrindleAppDelegate(QObject* parent = nullptr);
    ~BrindleAppDelegate() override;

    // What a launch on a Documents folder that another copy holds tells the user.
    static const QString kAnotherCopyRunsTitle;
    static const QString kAnotherCopyRunsMessage;

    // Runs the launch with `window` as the main window (its content view holds
    // the home screen's view). True; false when another copy of the app holds
    // the Documents folder, and the window says so and ends the app once read.
    bool didFinishLaunching(QWidget* window);
    // The seed list and the store (steps of the launch).
    void initial();
    void setServices();

    BrindleViewController* viewController() const { return m_viewController; }
    int applicationIconBadgeNumber() const { return m_badgeNumber; }
    // The home layout chosen at launch.
    const QString& homeNibName() const { return m_homeNibName; }

    // The launch's blocking wait (the main thread sleeps); tests record it instead.
    static void setWaiter(Waiter waiter);
    static constexpr std::chrono::milliseconds kLaunchWait{1000};

private:
    static QWidget* contentViewOf(QWidget* window);
    static void useThemeColors(const MobileSettings& settings);
    static void tellAnotherCopyRuns(QWidget* window);

    std::unique_ptr<DocumentsFolderLock> m_documentsLock;
    QPointer<QWidget> m_window;
    BrindleViewController* m_viewController = nullptr;
    int m_badgeNumber = -1;
    QString m_homeNibName;
};
