// Titles in the order a Persian reader looks them up: the Persian alphabet's
// own order (ICU's Persian collation), where the order of the characters'
// codes would put "پ", "چ", "ژ" and "گ" after every Arabic letter. The store
// keeps some titles with the Arabic yeh and kaf, which the reader sees as the
// Persian letters, so they are ordered as those; a zero-width non-joiner
// changes only how a word is drawn, so it is no letter in the order.
#pragma once

#include <QString>

struct UCollator;

class PersianCollation {
public:
    PersianCollation();
    ~PersianCollation();
    PersianCollation(const PersianCollation&) = delete;
    PersianCollation& operator=(const PersianCollation&) = delete;

    // Whether `a` comes before `b`; equal titles by their characters' codes,
    // so that the order never depends on where they were read from.
    bool less(const QString& a, const QString& b) const;

private:
    UCollator* m_collator = nullptr;
};
