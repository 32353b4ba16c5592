#include "platform/WebView.h"

#include "platform/AppPlugins.h"
#include "platform/PersianFonts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QOpenGLContext>
#include <QResizeEvent>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {

struct EngineState {
    bool tried = false;
    WebEngineFactory* factory = nullptr;
    QString error;
};

EngineState& engine()
{
    static EngineState state;
    return state;
}

// Qt WebEngine draws through one GL context that all its views share, the
// one Qt makes with the application object when the program asks for it
// (Qt::AA_ShareOpenGLContexts). Asked for there, it would be made at every
// launch and map the GL stack (LLVM among it) at the home screen; so it is
// made here, once, before the engine's libraries load and look for it.
// Where no GL context can be made (no display with GL, the offscreen
// platform) the engine draws without the GPU either way; told so before it
// starts, it does so without warning that it found no shared context.
void shareOneGlContext()
{
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext(qApp);
    if (!context->create())
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu");
    qt_gl_set_global_share_context(context);
}

WebEngineFactory* loadFactory(QString& error)
{
    shareOneGlContext();
    return qobject_cast<WebEngineFactory*>(AppPlugins::instance(QStringLiteral("libbrindle_webengine.so"), error));
}

// The app's fonts in the page, before anything of the page's own: a style
// element at the top of its head (or of the document, when it has no head).
QString withAppFonts(const QString& html)
{
    const QString css = PersianFonts::fontFaceCss();
    if (css.isEmpty())
        return html;
    const QString style = QStringLiteral("<style type='text/css'>") + css + QStringLiteral("</style>");
    const int head = html.indexOf(QLatin1String("<head>"), 0, Qt::CaseInsensitive);
    if (head < 0)
        return style + html;
    QString result = html;
    result.insert(head + 6, style);
    return result;
}

} // namespace

WebView::WebView(QWidget* parent)
    : QWidget(parent)
{
    WebEngineFactory* engineFactory = factory();
    if (!engineFactory) {
        showUnavailable();
        return;
    }
    m_page = engineFactory->createPage(this);
    m_page->widget()->setGeometry(rect());
    m_page->setLoadFinished([this](bool ok) { emit loadFinished(ok); });
}

WebView::~WebView() = default;

void WebView::setHtml(const QString& html, const QUrl& baseUrl)
{
    if (m_page)
        m_page->setHtml(withAppFonts(html), baseUrl);
    else
        QMetaObject::invokeMethod(this, [this] { emit loadFinished(false); }, Qt::QueuedConnection);
}

void WebView::load(const QUrl& url)
{
    if (m_page && !m_fontsAdded) {
        // A page from elsewhere gets the app's fonts once it is parsed.
        m_fontsAdded = true;
        m_page->addStyleSheet(PersianFonts::fontFaceCss());
    }
    if (m_page)
        m_page->load(url);
    else
        QMetaObject::invokeMethod(this, [this] { emit loadFinished(false); }, Qt::QueuedConnection);
}

QUrl WebView::url() const
{
    return m_page ? m_page->url() : QUrl();
}

void WebView::setRequestFilter(RequestFilter filter)
{
    if (m_page)
        m_page->setRequestFilter(std::move(filter));
}

void WebView::runJavaScript(const QString& script, ScriptResult done)
{
    if (m_page)
        m_page->runJavaScript(script, std::move(done));
}

void WebView::setNavigationPolicy(NavigationPolicy policy)
{
    if (m_page)
        m_page->setNavigationPolicy(std::move(policy));
}

bool WebView::isEngineLoaded()
{
    return engine().factory != nullptr;
}

QString WebView::loadError()
{
    return engine().error;
}

void WebView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_page)
        m_page->widget()->setGeometry(rect());
    if (m_unavailable)
        m_unavailable->setGeometry(rect());
}

WebEngineFactory* WebView::factory()
{
    EngineState& state = engine();
    if (!state.tried) {
        state.tried = true;
        state.factory = loadFactory(state.error);
        if (!state.factory)
            qWarning("brindle: the web engine could not be loaded: %s", qPrintable(state.error));
    }
    return state.factory;
}

void WebView::showUnavailable()
{
    m_unavailable = new QLabel(QStringLiteral("این صفحه را نمی‌توان نمایش داد."), this);
    m_unavailable->setAlignment(Qt::AlignCenter);
    m_unavailable->setWordWrap(true);
    m_unavailable->setGeometry(rect());
}
