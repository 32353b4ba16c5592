#include "content/SahifeTranslation.h"

#include "content/BookFiles.h"
#include "content/SahifeBook.h"
#include "content/SahifeContent.h"

SahifeTranslation::SahifeTranslation(int selectedPosition, QObject* parent)
    : ContentTextScreen(QStringLiteral("ترجمه ") + SahifeBook::titleOf(selectedPosition), getTextContent(selectedPosition), parent)
    , m_selectedPosition(selectedPosition)
{
}

QString SahifeTranslation::getTextContent(int supplication)
{
    return SahifeContent::getTextContent(supplication + BookFiles::kTranslationOffset);
}
