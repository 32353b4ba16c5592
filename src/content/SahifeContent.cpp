#include "content/SahifeContent.h"

#include "content/BookFiles.h"
#include "content/SahifeBook.h"
#include "content/SahifeTranslation.h"

SahifeContent::SahifeContent(int selectedPosition, QObject* parent)
    : ContentTextScreen(SahifeBook::titleOf(selectedPosition), getTextContent(selectedPosition), parent)
    , m_selectedPosition(selectedPosition)
{
}

QString SahifeContent::getTextContent(int file)
{
    return BookFiles::supplicationText(BookFiles::resource(BookFiles::supplicationName(file), QStringLiteral("bin")));
}

void SahifeContent::buildContent(UIView* view, const QRectF& area)
{
    ContentTextScreen::buildContent(view, area);
    addToolbarButton(QStringLiteral("ترجمه"), [this] { gotoTranslationPage(); });
}

void SahifeContent::gotoTranslationPage()
{
    auto* translation = new SahifeTranslation(m_selectedPosition);
    translation->presentOver(this);
}
