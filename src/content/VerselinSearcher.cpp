#include "content/VerselinSearcher.h"

#include "content/SearchInNahj.h"
#include "content/SearchInSahife.h"
#include "content/SearchInVerselin.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/PersianFonts.h"
#include "platform/SearchBar.h"
#include "platform/UIView.h"

namespace {

QString placeholderOf(int type)
{
    switch (type) {
    case BookSearch::Poems:
        return QStringLiteral("جستجو در غزلیات");
    case BookSearch::SermonTexts:
    case BookSearch::SupplicationTexts:
        return QStringLiteral("جستجو در متن");
    default:
        return QStringLiteral("جستجو در ترجمه");
    }
}

} // namespace

VerselinSearcher::VerselinSearcher(int searchType, QObject* parent)
    : ContentScreen(QStringLiteral("جستجو"), parent)
    , m_search(new BookSearch(searchType, this))
{
    connect(m_search, &BookSearch::finished, this, &VerselinSearcher::searchFinished);
}

VerselinSearcher::~VerselinSearcher()
{
    stopSearch();
    deleteView();
}

void VerselinSearcher::buildContent(UIView* view, const QRectF& area)
{
    m_searchBar = new SearchBar(view);
    m_searchBar->setFrame(QRectF(area.x(), area.y(), area.width(), SearchBar::kStandardHeight));
    m_searchBar->setPlaceholder(placeholderOf(m_search->searchType()));
    m_searchBar->setTextFont(PersianFonts::byekan(int(18 * ZeltoUtils::ipadFontScale())));
    m_searchBar->setShowsCancelButton(true);
    m_searchBar->setDelegate(this);
}

void VerselinSearcher::searchBarSearchButtonClicked(SearchBar*)
{
    handleSearch();
}

void VerselinSearcher::searchBarTextDidEndEditing(SearchBar* searchBar)
{
    if (m_hidingKeyboard)
        return;
    if (searchBar->text().isEmpty())
        prevPage();
    else
        handleSearch();
}

void VerselinSearcher::searchBarCancelButtonClicked(SearchBar*)
{
    hideKeyboard();
}

void VerselinSearcher::hideKeyboard()
{
    m_hidingKeyboard = true;
    m_searchBar->resignFirstResponder();
    m_hidingKeyboard = false;
}

void VerselinSearcher::handleSearch()
{
    // One confirmation, one search: the end of editing that hiding the
    // keyboard causes, and any trigger while the scan runs, start nothing.
    if (m_searching || !m_searchBar)
        return;
    hideKeyboard();
    m_searching = true;
    ZeltoUtils::showWaiting();
    if (AlertView* box = ZeltoUtils::waitBox())
        m_waitBoxCancel = connect(box, &AlertView::buttonClicked, this, [this] { stopSearch(); });
    m_search->start(m_searchBar->text());
}

void VerselinSearcher::searchFinished()
{
    stopSearch();
    ContentScreen* results = nullptr;
    const QList<BookSearch::Hit>& hits = m_search->hits();
    switch (m_search->searchType()) {
    case BookSearch::Poems:
        results = new SearchInVerselin(hits);
        break;
    case BookSearch::SermonTexts:
    case BookSearch::SermonTranslations:
        results = new SearchInNahj(hits, m_search->searchType() == BookSearch::SermonTranslations);
        break;
    default:
        results = new SearchInSahife(hits, m_search->searchType() == BookSearch::SupplicationTranslations);
        break;
    }
    results->presentOver(this);
}

void VerselinSearcher::stopSearch()
{
    m_search->cancel();
    QObject::disconnect(m_waitBoxCancel);
    if (m_searching)
        ZeltoUtils::stopWaiting();
    m_searching = false;
}

void VerselinSearcher::closing()
{
    stopSearch();
    if (m_searchBar)
        m_searchBar->setDelegate(nullptr);
}
