#pragma once
// The calendar page of the home screen's calendar control: the shipped HTML
// page "mycalendar.htm" in a web view, today's events under it, and a back
// button. The page reaches the app by navigating to "js-frame:<function>:
// <callback id>:<arguments as percent-escaped JSON>"; the app takes such a
// navigation as a call, cancels it, and answers through the page's script
// (NativeBridge.resultForCallback). This app handles no call: each is taken
// and put aside.
//
// The page sees nothing but the resources folder: a navigation or a request
// anywhere else is refused.
//
// Today's events are read once a day: a later opening on the same day shows
// them again, one on another day reads that day's. While the screen is open
// it follows the date past midnight, as the home screen does.
//
// The web engine's first start holds the window for about a second. So the
// screen first shows the page's place with a spinner, and makes the web view
// only once that has been painted; the spinner goes when the page has loaded.

#include "platform/WebView.h"
#include "portal/PortalViewController.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonValue>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <initializer_list>
#include <optional>

class QTimer;
class UIActivityIndicatorView;
class UIButton;
class UITextView;
class UIView;

class CaledarPageViewController : public PortalViewController {
    Q_OBJECT
public:
    static constexpr const char* kNibName = "CaledarPageViewController";
    static constexpr const char* kBridgeScheme = "js-frame:";

    explicit CaledarPageViewController(QObject* parent = nullptr);
    ~CaledarPageViewController() override;

    // One call of the page: the function's name, the callback id and the arguments.
    struct BridgeCall {
        QString functionName;
        int callbackId = 0;
        // Undefined when the arguments are not JSON.
        QJsonValue arguments { QJsonValue::Undefined };
    };
    // A "js-frame:" address as a call; nothing for any other address and for one
    // of fewer than four ":"-separated parts.
    static std::optional<BridgeCall> parseBridgeUrl(const QString& url);
    // Whether the page may go to (or load) the address: only files of the resources folder.
    static bool isAllowedUrl(const QUrl& url);

    // The web view's navigation test: a bridge call is handled and cancelled,
    // a file of the resources folder loads, anything else is refused.
    bool shouldStartLoadWithRequest(const QUrl& url);
    // The native side of a call: this app has none to run.
    virtual void handleCall(const QString& functionName, int callbackId, const QJsonValue& arguments);
    // Answers call `callbackId` with the values up to the first undefined one;
    // callback 0 gets no answer. The script runs after the current event.
    void returnResult(int callbackId, std::initializer_list<QJsonValue> values);
    void returnResultAfterDelay(const QString& script);
    // A confirmation's answer goes to the pending callback, when there is one.
    void alertViewClickedButtonAtIndex(int buttonIndex);
    int alertCallbackId() const { return m_alertCallbackId; }
    // The back button: the screen dismisses itself.
    void prevPage();

    bool shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation) override;

    // Today's events, read once a day.
    static QString eventsText();
    static void resetForTesting();

    // Null until the screen has been painted once.
    WebView* webView() const { return m_webView; }
    // Spins over the page's place until the page has loaded.
    UIActivityIndicatorView* waitingIndicator() const { return m_waiting; }
    UITextView* lableMonasebat() const { return m_lableMonasebat; }
    UIButton* backButton() const { return m_backButton; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeWebView();
    void pageShown();
    void runScript(const QString& script);
    void showEvents();
    // Wakes at the next midnight, or within a minute so that a clock set
    // anew is seen, and shows the new day's events once it comes.
    void followTheDay();

    UIView* m_pageFrame = nullptr;
    UIActivityIndicatorView* m_waiting = nullptr;
    QPointer<WebView> m_webView;
    UITextView* m_lableMonasebat = nullptr;
    UIButton* m_backButton = nullptr;
    int m_alertCallbackId = 0;
    QTimer* m_dayTimer = nullptr;
    QDate m_shownDay;
};
