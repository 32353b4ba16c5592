// A launch of the portal on temporary folders: the resources folder is a copy
// of the generated sample set (options rewritten per test from
// data/settings.json), the Documents folder starts empty. The sample names
// the sample server's fixed port; here its catalogue, download and service
// addresses refuse, so a launch reaches no server the test does not own. Every piece of
// process-wide state the launch touches is reset on both ends, so a second
// launch in one test is a restart of the app on the same Documents folder.
#pragma once

#include "foundation/MobileServiceItem.h"
#include "platform/PageHostWindow.h"
#include "portal/BrindleAppDelegate.h"

#include <QEvent>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BrindleViewController;
class NorvikTreeviewPage;
class PickerView;
class Portlet2;
class QWidget;

class PortalFixture : public ::testing::Test {
public:
    // The two ways a double click at the widget's centre reaches the widgets:
    // two clicks on the window that Qt makes into press, release, press with
    // its double click, release; or a click on the widget, then a double
    // click and a release on whatever is at that spot once the first is done.
    enum class DoubleClick { OnTheWindow, ClickThenDoubleClickEvent };

    // Texts compared as a reader reads them: the Arabic yeh and kaf as the Persian letters.
    static QString persian(QString text) { return text.replace(QChar(0x064A), QChar(0x06CC)).replace(QChar(0x0643), QChar(0x06A9)); }

protected:
    void SetUp() override;
    void TearDown() override;

    QString resources() const { return root.filePath("res"); }
    QString documents() const { return root.filePath("docs"); }

    // data/settings.json with its addresses refusing and `change` applied, written as the sample's s1.bin.
    void writeSettings(const std::function<void(QJsonObject&)>& change);
    // The sample services' workflows with the sample server's address ("127.0.0.1:8734") made `address`.
    void pointSampleServicesAt(const QString& address);
    // "127.0.0.1:<port>" of a port that refuses, the same throughout the test.
    const QString& refusingAddress() const { return m_refusingAddress; }
    void setMenuType(int type);
    void removeResource(const QString& name);
    void writeResource(const QString& name, const QByteArray& bytes);
    // Signs the user up in the working store before the launch reads it.
    void signUpInStore();
    // A stored service that runs the definitions of a shipped one.
    void storeService(int id, int group, const QString& title, int definitionsOf);
    // The definitions of service `id` as the bundle ships them: its workflow
    // and pages, and the data sources of the sample's 1018.
    void writeService(int id, const QString& workflow, const QString& pages);

    // Launches on a fresh window; `tablet` picks the device.
    BrindleViewController* launch(bool tablet = false);
    // Forgets the process state as a new process would (the folders stay).
    void resetProcessState();

    QWidget* hostView() const;
    // True once no hidden catalogue request (the launch check, a groups refresh) is left.
    static bool waitForHiddenChecks();
    int visibleAlertCount() const;
    QStringList alertMessages() const;
    // The captions of the engine pages on a view, bottom to top.
    static QStringList pageCaptions(QWidget* view);
    // The engine pages on a view, bottom to top.
    static QList<Portlet2*> pagesOn(QWidget* view);
    // The engine page on top of a view; null when it has none.
    static Portlet2* topPage(QWidget* view);
    // The engine page in front of the page host; null when it has none.
    Portlet2* front() const { return topPage(hostView()); }
    // Waits for the page in front to carry this caption; says what is in front when it does not come.
    bool showing(const QString& caption) const;
    // The texts of the page in front, one text view a line, as a reader reads them.
    QString shownText() const;
    // Turns a picker wheel to the row as a finger does: a click on the row just
    // above or below the band, one row at a time.
    static void turnTo(PickerView* wheel, int row);
    // The row of a tree page titled so (the Arabic and Persian yeh and kaf read
    // as one), once the closed kinds above it are opened, one `click` on a
    // closed row at a time; -1 when no closed kind is left to open.
    static int openTreeTo(NorvikTreeviewPage* tree, const QString& title, const std::function<void(int row)>& click);
    // A real click on the home screen's button of the group, once its strip shows it.
    bool openGroup(BrindleViewController* home, int group) const;
    // A real click on the row of the list screen in front that lists the title.
    bool openListRow(const QString& title) const;
    // A real click on a row of the menu page in front.
    bool tapMenuRow(int row = 0) const;
    // A real click on the page's toolbar button of that command; false when it has none.
    static bool tapToolbar(Portlet2* page, int commandId);
    // The page's toolbar button of that command; null when it has none.
    static QWidget* toolbarButton(Portlet2* page, int commandId);
    // A click as a finger would make it: pressed and released on the window at
    // the widget's centre, so it reaches whatever is on top there. False (and
    // nothing clicked) when something else covers that point.
    bool clickOnScreen(QWidget* widget) const;
    // The same once the widget is on top where it stands: an alert of a
    // moment of its own takes taps only once it has stood in sight (a
    // button of an alert that goes meanwhile is not clicked).
    bool clickOnceUncovered(QWidget* widget) const;
    // False (and nothing clicked) when something else covers that point.
    bool doubleClickOnScreen(QWidget* widget, DoubleClick how) const;
    // A click on the window at that point as the window system brings it,
    // `after` ms after the click before (a quick run of clicks, a double
    // click among them, is made of such); the app's loop runs once after it.
    void clickWindowAt(QPoint point, int after) const;
    // Its two halves, for what may happen while the button is held down.
    void pressWindowAt(QPoint point, int after) const;
    void releaseWindowAt(QPoint point, int after) const;
    // Keys pressed and released on the window as the window system brings
    // them: they reach whatever has the keyboard. Text is typed a character
    // at a time.
    void typeOnWindow(const QString& text) const;
    void pressOnWindow(Qt::Key key) const;
    // Page attributes are read with the Persian yeh made Arabic.
    static QString yeh(QString text) { return text.replace(QChar(0x06CC), QChar(0x064A)); }
    void savePng(QWidget* widget, const QString& name) const;
    // The widget's centre on the window, when the widget itself is on top there.
    std::optional<QPoint> uncoveredCentre(QWidget* widget) const;

    QTemporaryDir root;
    std::unique_ptr<PageHostWindow> window;
    std::unique_ptr<BrindleAppDelegate> delegate;
    std::vector<std::chrono::milliseconds> waits;
    bool settingsExistedAtWait = true;

private:
    // A press or a release of the left button on the window at that point,
    // as the window system brings it, `after` ms after the event before.
    void sendWindowMouse(QPoint point, QEvent::Type type, int after) const;

    QString m_refusingAddress;
};
