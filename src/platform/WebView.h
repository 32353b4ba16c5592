// The web view the app shows its own HTML in (the table page, the calendar
// page). The web engine beneath it is loaded on demand, from a plugin, the
// first time any WebView is made: a launch that opens no web page never maps
// it. When the plugin cannot be loaded the view says so in its place and
// reports every load as failed. Every page draws its text in the app's fonts:
// the names "BYekan" and "Kamran" are the app font there too.
#pragma once

#include "platform/WebEngineFactory.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

class QLabel;

class WebView : public QWidget {
    Q_OBJECT
public:
    using NavigationPolicy = WebEnginePage::NavigationPolicy;
    using ScriptResult = WebEnginePage::ScriptResult;
    using RequestFilter = WebEnginePage::RequestFilter;

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // False when the web engine could not be loaded (the view then shows why).
    bool isAvailable() const { return m_page != nullptr; }

    void setHtml(const QString& html, const QUrl& baseUrl = QUrl());
    void load(const QUrl& url);
    // The address of the page shown; empty before a load and without the engine.
    QUrl url() const;
    void runJavaScript(const QString& script, ScriptResult done = {});
    // Every navigation is asked; without a policy all are let through.
    void setNavigationPolicy(NavigationPolicy policy);
    // Every request of the page is asked; without a filter all are let through.
    void setRequestFilter(RequestFilter filter);

    // Whether this process has loaded the web engine (for the memory check).
    static bool isEngineLoaded();
    // Why the engine could not be loaded; empty while it could.
    static QString loadError();

signals:
    void loadFinished(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static WebEngineFactory* factory();
    void showUnavailable();

    WebEnginePage* m_page = nullptr;
    QLabel* m_unavailable = nullptr;
    bool m_fontsAdded = false;
};
