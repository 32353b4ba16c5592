// The shipped files of the three books and how each is read. Every reader is
// a function of the file's bytes and never raises: a missing, short or broken
// file reads as the empty text (or an empty list), which the screens show as
// an empty page and the search as no hit.
//
//   poems         "verselin<n>.bin", n = 1..496: int32, one byte, int32, then
//                 the poem as one stored text, lines ended by carriage returns
//   sermons       "<category>.t": the category's titles, UTF-8, split at "+";
//                 "2-<category>-<item>.t" the item's text, "1-..." its
//                 translation, both UTF-8
//   supplications "<n>.bin": one stored text; n = 1..54 the texts, n + 84 their
//                 translations
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class BookFiles {
public:
    static constexpr int kPoemCount = 496;
    static constexpr int kSupplicationCount = 54;
    static constexpr int kTranslationOffset = 84;

    // The bytes of a shipped file; empty when there is none.
    static QByteArray resource(const QString& name, const QString& type);

    static QString poemName(int poem);
    static QString poemText(const QByteArray& bytes);
    // The text split at every carriage return, empty pieces kept; no lines for the empty text.
    static QStringList poemLines(const QString& text);

    static QString titlesName(int category);
    static QString itemTextName(int category, int item);
    static QString itemTranslationName(int category, int item);
    // The titles in file order, split at every "+", empty titles kept; none for an empty file.
    static QStringList titles(const QByteArray& bytes);
    // The file's UTF-8 text; empty when it is not UTF-8.
    static QString utf8Text(const QByteArray& bytes);

    static QString supplicationName(int file);
    static QString supplicationText(const QByteArray& bytes);
    // As supplicationText, without the Arabic diacritics and the letters a-f in either case.
    static QString supplicationTextWithoutErab(const QByteArray& bytes);
};
