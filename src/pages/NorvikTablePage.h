// The "tablePage" page: the table written in the service's pages text, shown
// right to left as HTML in a web view, in the five colours its page element
// names (six hexadecimal digits each, read once when the page is built).
#pragma once

#include "pages/TobrinTablePage.h"

#include <QPointer>

#include "platform/WebView.h"

class NorvikTablePage : public TobrinTablePage {
    Q_OBJECT
public:
    explicit NorvikTablePage(NorvikPageHolderBase* holder) : TobrinTablePage(holder) {}

    void readPageAttributes() override;
    void commandAction(const CommandPtr&) override {}
    // The `value` of the page element's `content` child, each backslash-n pair a line break.
    QString getContent() const override;
    void initAttribs(Table& table) const override;

    // Null until the view loads.
    WebView* webView() const { return m_webView; }

    // Colour texts as read; null when the page element lacks the attribute.
    const QString& textColor() const { return m_textColor; }
    const QString& headerBackgroundColor() const { return m_headerBackgroundColor; }
    const QString& rowBackgroundColor() const { return m_rowBackgroundColor; }
    const QString& rowAlterBackgroundColor() const { return m_rowAlterBackgroundColor; }
    const QString& firstRowBackgroundColor() const { return m_firstRowBackgroundColor; }

protected:
    void viewDidLoad() override;

private:
    QString m_textColor;
    QString m_headerBackgroundColor;
    QString m_rowBackgroundColor;
    QString m_rowAlterBackgroundColor;
    QString m_firstRowBackgroundColor;
    QPointer<WebView> m_webView;
};
