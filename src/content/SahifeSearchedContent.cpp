#include "content/SahifeSearchedContent.h"

#include "content/BookFiles.h"
#include "content/SahifeBook.h"
#include "content/SahifeContent.h"

SahifeSearchedContent::SahifeSearchedContent(int selectedPosition, QObject* parent)
    : ContentTextScreen(QStringLiteral("ترجمه ") + SahifeBook::titleOf(selectedPosition - BookFiles::kTranslationOffset),
        SahifeContent::getTextContent(selectedPosition), parent)
    , m_selectedPosition(selectedPosition)
{
}
