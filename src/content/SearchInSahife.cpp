#include "content/SearchInSahife.h"

#include "content/BookFiles.h"
#include "content/SahifeContent.h"
#include "content/SahifeSearchedContent.h"

SearchInSahife::SearchInSahife(const QList<BookSearch::Hit>& hits, bool translation, QObject* parent)
    : ContentListScreen(QStringLiteral("نتیجه جستجو"), RowLook::PlainOpaque, parent)
    , m_hits(hits)
    , m_translation(translation)
{
    setRows(BookSearch::contentsOf(hits));
}

void SearchInSahife::didSelectRow(int row)
{
    const int pos = m_hits.at(row).number;
    ContentScreen* shown = nullptr;
    if (m_translation)
        shown = new SahifeSearchedContent(pos + BookFiles::kTranslationOffset);
    else
        shown = new SahifeContent(pos);
    shown->presentOver(this);
}
