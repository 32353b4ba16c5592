#include "content/NahjContent.h"

#include "content/NahjTranslation.h"

NahjContent::NahjContent(const QString& caption, const QString& mainContent, const QString& translationContent, QObject* parent)
    : ContentTextScreen(caption, withBracketsExchanged(mainContent), parent)
    , m_mainContent(mainContent)
    , m_translationContent(translationContent)
{
}

QString NahjContent::withBracketsExchanged(const QString& text)
{
    QString shown = text;
    for (QChar& c : shown) {
        if (c == u'<')
            c = u')';
        else if (c == u'>')
            c = u'(';
    }
    return shown;
}

void NahjContent::buildContent(UIView* view, const QRectF& area)
{
    ContentTextScreen::buildContent(view, area);
    addToolbarButton(QStringLiteral("ترجمه"), [this] { gotoTranaslationPage(); });
}

void NahjContent::gotoTranaslationPage()
{
    auto* translation = new NahjTranslation(m_translationContent);
    translation->showOn(this);
}
