// What a search bar tells the object behind it: editing began or ended, the
// keyboard's search key was pressed, or the bar's cancel button was tapped.
#pragma once

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidBeginEditing(SearchBar*) {}
    virtual void searchBarTextDidEndEditing(SearchBar*) {}
    virtual void searchBarSearchButtonClicked(SearchBar*) {}
    virtual void searchBarCancelButtonClicked(SearchBar*) {}

protected:
    SearchBarDelegate() = default;
    SearchBarDelegate(const SearchBarDelegate&) = default;
    SearchBarDelegate& operator=(const SearchBarDelegate&) = default;
};
