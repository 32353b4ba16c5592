#include "content/NahjTitles.h"

#include "content/BookFiles.h"
#include "content/NahjContent.h"

NahjTitles::NahjTitles(const QString& caption, const QStringList& titles, int selectedPosition, QObject* parent)
    : ContentListScreen(caption, RowLook::Strip, parent)
    , m_selectedPosition(selectedPosition)
{
    setRows(titles);
}

QString NahjTitles::mainContent(int category, int item)
{
    return BookFiles::utf8Text(BookFiles::resource(BookFiles::itemTextName(category, item), QStringLiteral("t")));
}

QString NahjTitles::translationContent(int category, int item)
{
    return BookFiles::utf8Text(BookFiles::resource(BookFiles::itemTranslationName(category, item), QStringLiteral("t")));
}

QString NahjTitles::getMainContent(int item) const
{
    return mainContent(m_selectedPosition, item);
}

QString NahjTitles::getTranslationContent(int item) const
{
    return translationContent(m_selectedPosition, item);
}

void NahjTitles::didSelectRow(int row)
{
    auto* item = new NahjContent(rows().at(row), getMainContent(row + 1), getTranslationContent(row + 1));
    item->showOn(this);
}
