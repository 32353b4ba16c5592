#include "WebEnginePlugin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

// Qt WebEngine's own start-up step, which QtWebEngineWidgets runs before the
// application object exists when it is linked into the program. Loaded later,
// as here, the step runs before the first page and finds the GL context that
// the engine shares between its views, which WebView made before loading this
// plugin (Qt warns when there is none).
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}

namespace {

void initializeEngineOnce()
{
    static const bool initialized = [] {
        QtWebEngineCore::initialize();
        return true;
    }();
    Q_UNUSED(initialized);
}

class PolicyPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

    WebEnginePage::NavigationPolicy policy;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !policy || policy(url, isMainFrame);
    }
};

class FilteringInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    FilteringInterceptor(WebEnginePage::RequestFilter filter, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_filter(std::move(filter))
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        if (!m_filter(info.requestUrl()))
            info.block(true);
    }

private:
    WebEnginePage::RequestFilter m_filter;
};

class EnginePage : public QWebEngineView, public WebEnginePage {
public:
    explicit EnginePage(QWidget* parent)
        : QWebEngineView(parent)
        , m_page(new PolicyPage(this))
    {
        setPage(m_page);
        connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
            if (m_loadFinished)
                m_loadFinished(ok);
        });
        show();
    }

    QWidget* widget() override { return this; }
    void setHtml(const QString& html, const QUrl& baseUrl) override { QWebEngineView::setHtml(html, baseUrl); }
    void load(const QUrl& url) override { QWebEngineView::load(url); }
    QUrl url() const override { return QWebEngineView::url(); }

    void runJavaScript(const QString& script, ScriptResult done) override
    {
        if (!done) {
            m_page->runJavaScript(script);
            return;
        }
        // The engine may answer after the view is gone: the guard drops that answer.
        QPointer<QWebEngineView> alive(this);
        m_page->runJavaScript(script, [alive, done = std::move(done)](const QVariant& result) {
            if (alive)
                done(result);
        });
    }

    void setNavigationPolicy(NavigationPolicy policy) override
    {
        m_page->settings()->setUnknownUrlSchemePolicy(policy ? QWebEngineSettings::AllowAllUnknownUrlSchemes
                                                             : QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
        m_page->policy = std::move(policy);
    }

    void setRequestFilter(RequestFilter filter) override
    {
        if (!filter) {
            m_page->setUrlRequestInterceptor(nullptr);
            return;
        }
        m_page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        m_page->setUrlRequestInterceptor(new FilteringInterceptor(std::move(filter), m_page));
    }
    void setLoadFinished(LoadFinished handler) override { m_loadFinished = std::move(handler); }

    void addStyleSheet(const QString& css) override
    {
        if (css.isEmpty())
            return;
        // The CSS as a script string: a JSON array of one text, without its brackets.
        const QByteArray json = QJsonDocument(QJsonArray { css }).toJson(QJsonDocument::Compact);
        const QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
        QWebEngineScript script;
        script.setName(QStringLiteral("brindle-style-%1").arg(m_page->scripts().count()));
        script.setInjectionPoint(QWebEngineScript::DocumentReady);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(true);
        script.setSourceCode(QStringLiteral("(function(){var s=document.createElement('style');s.textContent=%1;"
                                            "(document.head||document.documentElement).appendChild(s);})();")
                                 .arg(literal));
        m_page->scripts().insert(script);
    }

private:
    PolicyPage* m_page;
    LoadFinished m_loadFinished;
};

} // namespace

WebEnginePage* WebEnginePlugin::createPage(QWidget* parent)
{
    initializeEngineOnce();
    return new EnginePage(parent);
}
