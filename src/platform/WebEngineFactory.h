// The seam between the app and the web engine. The engine is large: its
// libraries, Qt Quick beneath it and the GL stack it sets up hold tens of
// megabytes, and most launches never open a web page. So the engine lives in
// a plugin ("brindle_webengine") that WebView loads the first time a page asks
// for one; this header is all the two sides share, and it holds no code of
// ours that either side would have to link.
#pragma once

#include <QtPlugin>

#include <functional>

class QString;
class QUrl;
class QVariant;
class QWidget;

// One web page in a widget. The widget is the plugin's; it lives as the child
// of the widget it was created in and goes with it.
class WebEnginePage {
public:
    // Decides one navigation: true lets it happen. `mainFrame` is false for
    // frames inside the page (the calendar page's bridge navigates a frame).
    using NavigationPolicy = std::function<bool(const QUrl& url, bool mainFrame)>;
    using ScriptResult = std::function<void(const QVariant& result)>;
    using LoadFinished = std::function<void(bool ok)>;
    // Decides one request of the page (the page itself, its pictures, styles,
    // frames, scripts): false blocks it.
    using RequestFilter = std::function<bool(const QUrl& url)>;

    virtual ~WebEnginePage() = default;

    virtual QWidget* widget() = 0;
    virtual void setHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual void load(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    // The result arrives later, on the main loop; never when the page is gone first.
    virtual void runJavaScript(const QString& script, ScriptResult done) = 0;
    // With a policy, navigations to schemes the engine does not know (a
    // script's bridge calls) come to the policy too instead of being dropped.
    virtual void setNavigationPolicy(NavigationPolicy policy) = 0;
    // With a filter, the page also may not reach remote addresses from local files.
    virtual void setRequestFilter(RequestFilter filter) = 0;
    virtual void setLoadFinished(LoadFinished handler) = 0;
    // CSS that every page loaded from now on gets, once its document is parsed.
    virtual void addStyleSheet(const QString& css) { Q_UNUSED(css); }
};

class WebEngineFactory {
public:
    virtual ~WebEngineFactory() = default;
    // A new page whose widget is a child of `parent`.
    virtual WebEnginePage* createPage(QWidget* parent) = 0;
};

#define BrindleWebEngineFactory_iid "org.brindle.WebEngineFactory/2"
Q_DECLARE_INTERFACE(WebEngineFactory, BrindleWebEngineFactory_iid)
