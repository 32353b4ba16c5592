// The scan behind a book's search screen. The search type fixes the texts:
//   1  poems 1..496                         (poem number)
//   2  sermon item texts    "2-c-i"         (category, item)
//   22 sermon translations  "1-c-i"         (category, item)
//   3  supplication translations 85..138    (supplication number, 1..54)
//   32 supplication texts 1..54             (supplication number)
// for the sermons, categories 1 to 4 with items 1..241, 1..9, 1..79, 1..480.
// A text is a hit when the query occurs in it, both in the normalised form of
// BookSearchText; each text is one hit at most, hits in scan order.
//
// The texts of the range are read when the first search of this object runs
// and kept while it lives (one search screen), so later searches only compare.
// A search runs in slices on the main loop and never holds it for long; it
// can be cancelled, and the object's end cancels it.
#pragma once

#include "content/BookSearchText.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <vector>

class BookSearch : public QObject {
    Q_OBJECT
public:
    enum Type { Poems = 1, SermonTexts = 2, SermonTranslations = 22, SupplicationTranslations = 3, SupplicationTexts = 32 };

    // One found text: the poem number (category 0), the sermon item and its
    // category, or the supplication number (category 0); and the text as scanned.
    struct Hit {
        int category = 0;
        int number = 0;
        QString content;
    };

    explicit BookSearch(int searchType, QObject* parent = nullptr);

    static bool isSearchType(int type);
    int searchType() const { return m_type; }

    // Clears the hits and starts a search for the query; a search under way
    // is dropped. finished() follows, always later on the main loop.
    void start(const QString& query);
    // The whole search at once, without yielding.
    void find(const QString& query);
    void cancel();
    bool isRunning() const { return m_timer.isActive(); }
    const QList<Hit>& hits() const { return m_hits; }
    // The hits' texts, one a row of a result list.
    static QStringList contentsOf(const QList<Hit>& hits);

    // The query as it is compared with this type's texts, and the letters that normalisation drops.
    QString comparedQuery(const QString& query) const;
    BookSearchText::Letters letters() const { return m_letters; }
    // The number of texts in this type's range, and how many were read so far.
    int rangeSize() const { return int(m_range.size()); }
    int textsRead() const { return int(m_texts.size()); }

    // Milliseconds a slice may run before the loop gets its turn.
    static constexpr int kSliceMs = 8;

signals:
    void finished();

private:
    struct Text {
        QString shown;
        QString compared;
    };

    void step();
    // Reads the next text of the range (a missing or broken file reads as the empty text).
    Text readText(const Hit& key) const;
    void compare(int index);

    int m_type;
    BookSearchText::Letters m_letters;
    std::vector<Hit> m_range;
    std::vector<Text> m_texts;
    QList<Hit> m_hits;
    QString m_query;
    int m_next = 0;
    QTimer m_timer;
};
