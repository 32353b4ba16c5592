#include "content/ContentTextScreen.h"

#include "platform/ScrollingTextView.h"

ContentTextScreen::ContentTextScreen(const QString& caption, const QString& content, QObject* parent)
    : ContentScreen(caption, parent)
    , m_content(content)
{
}

void ContentTextScreen::buildContent(UIView* view, const QRectF& area)
{
    m_text = new ScrollingTextView(view);
    m_text->setFrame(area);
    m_text->setTextFont(textFont());
    m_text->setText(textShown());
}
