// The search screen of the three books: a search bar over an empty list. The
// search type (see BookSearch) fixes the texts scanned and the result screen.
// The keyboard's search key, or the end of editing with text in the bar,
// starts one search: the keyboard goes, the wait box is asked for, the texts
// are scanned in slices on the main loop, and the result screen is presented
// over this one with the hits. Ending the editing with an empty bar closes the
// screen; the bar's cancel button only hides the keyboard. Leaving the screen,
// or the wait box's cancel button, stops a search under way.
#pragma once

#include "content/BookSearch.h"
#include "content/ContentScreen.h"
#include "platform/SearchBarDelegate.h"

#include <QMetaObject>

class SearchBar;

class VerselinSearcher : public ContentScreen, public SearchBarDelegate {
    Q_OBJECT
public:
    explicit VerselinSearcher(int searchType, QObject* parent = nullptr);
    ~VerselinSearcher() override;

    int searchType() const { return m_search->searchType(); }
    SearchBar* searchBar() const { return m_searchBar; }
    const BookSearch& search() const { return *m_search; }
    bool isSearching() const { return m_searching; }

    void handleSearch();

    void searchBarSearchButtonClicked(SearchBar* searchBar) override;
    void searchBarTextDidEndEditing(SearchBar* searchBar) override;
    void searchBarCancelButtonClicked(SearchBar* searchBar) override;

protected:
    void buildContent(UIView* view, const QRectF& area) override;
    void closing() override;

private:
    void searchFinished();
    void stopSearch();
    void hideKeyboard();

    BookSearch* m_search;
    SearchBar* m_searchBar = nullptr;
    QMetaObject::Connection m_waitBoxCancel;
    bool m_searching = false;
    // The keyboard is going at our own request: its end of editing is no confirmation.
    bool m_hidingKeyboard = false;
};
