#include "content/BookSearch.h"

#include "content/BookFiles.h"

#include <QElapsedTimer>

namespace {

// The sermon book's categories and the items of each that the search scans.
constexpr int kSermonItems[] = { 241, 9, 79, 480 };

BookSearchText::Letters lettersOf(int type)
{
    switch (type) {
    case BookSearch::SermonTranslations:
        return BookSearchText::Letters::LowercaseAtoFDropped;
    case BookSearch::SupplicationTranslations:
    case BookSearch::SupplicationTexts:
        return BookSearchText::Letters::AtoFDropped;
    default:
        return BookSearchText::Letters::Kept;
    }
}

std::vector<BookSearch::Hit> rangeOf(int type)
{
    std::vector<BookSearch::Hit> range;
    switch (type) {
    case BookSearch::Poems:
        for (int poem = 1; poem <= BookFiles::kPoemCount; ++poem)
            range.push_back({ 0, poem, {} });
        break;
    case BookSearch::SermonTexts:
    case BookSearch::SermonTranslations:
        for (int category = 1; category <= 4; ++category) {
            for (int item = 1; item <= kSermonItems[category - 1]; ++item)
                range.push_back({ category, item, {} });
        }
        break;
    case BookSearch::SupplicationTranslations:
    case BookSearch::SupplicationTexts:
        for (int pos = 1; pos <= BookFiles::kSupplicationCount; ++pos)
            range.push_back({ 0, pos, {} });
        break;
    default:
        break;
    }
    return range;
}

} // namespace

BookSearch::BookSearch(int searchType, QObject* parent)
    : QObject(parent)
    , m_type(searchType)
    , m_letters(lettersOf(searchType))
    , m_range(rangeOf(searchType))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &BookSearch::step);
}

bool BookSearch::isSearchType(int type)
{
    return type == Poems || type == SermonTexts || type == SermonTranslations || type == SupplicationTranslations
        || type == SupplicationTexts;
}

QStringList BookSearch::contentsOf(const QList<Hit>& hits)
{
    QStringList contents;
    contents.reserve(hits.size());
    for (const Hit& hit : hits)
        contents.append(hit.content);
    return contents;
}

QString BookSearch::comparedQuery(const QString& query) const
{
    return BookSearchText::normalise(query, m_letters);
}

void BookSearch::start(const QString& query)
{
    cancel();
    m_hits.clear();
    m_query = comparedQuery(query);
    // An empty query finds nothing: the range is not even read.
    m_next = m_query.isEmpty() ? rangeSize() : 0;
    m_timer.start();
}

void BookSearch::find(const QString& query)
{
    cancel();
    m_hits.clear();
    m_query = comparedQuery(query);
    if (m_query.isEmpty())
        return;
    for (int i = 0; i < rangeSize(); ++i)
        compare(i);
}

void BookSearch::cancel()
{
    m_timer.stop();
}

void BookSearch::step()
{
    QElapsedTimer slice;
    slice.start();
    while (m_next < rangeSize()) {
        compare(m_next++);
        if (slice.elapsed() >= kSliceMs && m_next < rangeSize()) {
            m_timer.start();
            return;
        }
    }
    emit finished();
}

void BookSearch::compare(int index)
{
    if (index >= textsRead())
        m_texts.push_back(readText(m_range[size_t(index)]));
    const Text& text = m_texts[size_t(index)];
    if (!BookSearchText::contains(text.compared, m_query))
        return;
    Hit hit = m_range[size_t(index)];
    hit.content = text.shown;
    m_hits.append(hit);
}

BookSearch::Text BookSearch::readText(const Hit& key) const
{
    QString shown;
    switch (m_type) {
    case Poems:
        shown = BookFiles::poemText(BookFiles::resource(BookFiles::poemName(key.number), QStringLiteral("bin")));
        break;
    case SermonTexts:
        shown = BookFiles::utf8Text(BookFiles::resource(BookFiles::itemTextName(key.category, key.number), QStringLiteral("t")));
        break;
    case SermonTranslations:
        shown = BookSearchText::withoutErabAndLowercaseAtoF(BookFiles::utf8Text(
            BookFiles::resource(BookFiles::itemTranslationName(key.category, key.number), QStringLiteral("t"))));
        break;
    case SupplicationTranslations:
        shown = BookFiles::supplicationTextWithoutErab(BookFiles::resource(
            BookFiles::supplicationName(key.number + BookFiles::kTranslationOffset), QStringLiteral("bin")));
        break;
    case SupplicationTexts:
        shown = BookFiles::supplicationTextWithoutErab(
            BookFiles::resource(BookFiles::supplicationName(key.number), QStringLiteral("bin")));
        break;
    default:
        break;
    }
    const QString compared = BookSearchText::normalise(shown, m_letters);
    return { shown, compared };
}
