#include "pages/NorvikTablePage.h"

#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikPageHolderBase.h"
#include "platform/UIScrollView.h"
#include "platform/WebView.h"
#include "toolkit/Table.h"

#include <QUrl>

namespace {

// Once the app font has come in, the div gives up the width the document's
// own script fixed and takes the page's: the width the body leaves inside
// its margins and the scroll bars, followed by the layout whenever that
// changes (a scroll bar that comes or goes, a new view size). The table's
// columns then share that width, their texts wrapping where they can; a table
// whose words alone need more keeps its own width and the div grows with it
// to the right, where it can be scrolled to. The view then stands at the
// table's right edge, where a right-to-left table begins.
const QString kRefitScript = QStringLiteral(
    "document.fonts.ready.then(function() {"
    " var div = document.getElementById('div1');"
    " if (div) { div.style.width = 'auto'; div.style.minWidth = 'min-content'; }"
    " window.scrollTo(document.documentElement.scrollWidth, 0); });");

// A drag with the mouse moves the page under it, as a finger would, in place
// of selecting text.
const QString kDragScript = QStringLiteral(
    "(function() {"
    " var drag = null;"
    " document.addEventListener('mousedown', function(e) {"
    "  if (e.button != 0) return;"
    "  drag = { x: e.clientX, y: e.clientY, left: window.scrollX, top: window.scrollY };"
    "  e.preventDefault(); });"
    " document.addEventListener('mousemove', function(e) {"
    "  if (!drag || !(e.buttons & 1)) { drag = null; return; }"
    "  window.scrollTo(drag.left - (e.clientX - drag.x), drag.top - (e.clientY - drag.y)); });"
    " document.addEventListener('mouseup', function() { drag = null; }); })();");

} // namespace

void NorvikTablePage::readPageAttributes()
{
    NorvikPageHolderBase* pageHolder = holder();
    if (!pageHolder || !pageHolder->xmlPage())
        return;
    const XmlNode& element = *pageHolder->xmlPage();
    m_textColor = element.getAttribute(pageHolder, QStringLiteral("textColor"));
    m_headerBackgroundColor = element.getAttribute(pageHolder, QStringLiteral("headerBackgroundColor"));
    m_rowBackgroundColor = element.getAttribute(pageHolder, QStringLiteral("rowBackgroundColor"));
    m_rowAlterBackgroundColor = element.getAttribute(pageHolder, QStringLiteral("rowAlterBackgroundColor"));
    m_firstRowBackgroundColor = element.getAttribute(pageHolder, QStringLiteral("firstRowBackgroundColor"));
}

QString NorvikTablePage::getContent() const
{
    NorvikPageHolderBase* pageHolder = holder();
    if (!pageHolder || !pageHolder->xmlPage())
        return QString();
    // A page without a content child has no table: it shows the frame and the script only.
    const XmlNodePtr content = pageHolder->xmlPage()->getChildNodeByTag(QStringLiteral("content"));
    if (!content)
        return QString();
    QString text = content->getAttribute(pageHolder, QStringLiteral("value"));
    if (text.isNull())
        return text;
    StringUtils::replaceString(text, QStringLiteral("\\n"), QStringLiteral("\n"));
    return text;
}

void NorvikTablePage::initAttribs(Table& table) const
{
    table.setTextColor(m_textColor);
    table.setHeaderBackgroundColor(m_headerBackgroundColor);
    table.setRowBackgroundColor(m_rowBackgroundColor);
    table.setRowAlterBackgroundColor(m_rowAlterBackgroundColor);
    table.setFirstRowBackgroundColor(m_firstRowBackgroundColor);
}

void NorvikTablePage::viewDidLoad()
{
    initContent();
    UIScrollView* content = initTheme();
    m_webView = new WebView;
    m_webView->setGeometry(UIView::toPixels(ZeltoUtils::getDynamicScreenSize()));
    // The document's own script fits the div to the table and scrolls to its
    // right edge while the page is parsed, before the app font has come in and
    // while the view may not have its final size. Once the fonts are ready the
    // table is fitted to the page (above).
    connect(m_webView, &WebView::loadFinished, m_webView, [view = m_webView.data()](bool ok) {
        if (!ok)
            return;
        view->runJavaScript(kDragScript);
        view->runJavaScript(kRefitScript);
    });
    m_webView->setHtml(androidGetTableContent(), QUrl());
    content->addSubview(m_webView);
    if (auto* pageHolder = holder())
        pageHolder->setPageCommands();
    // The web view scrolls the table itself, in the content area that the toolbar leaves.
    m_webView->setGeometry(content->rect());
}
