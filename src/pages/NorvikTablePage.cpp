#include "pages/NorvikTablePage.h"

#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikPageHolderBase.h"
#include "platform/UIScrollView.h"
#include "platform/WebView.h"
#include "toolkit/Table.h"

#include <QUrl>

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
    m_webView->setHtml(androidGetTableContent(), QUrl());
    content->addSubview(m_webView);
    if (auto* pageHolder = holder())
        pageHolder->setPageCommands();
}
