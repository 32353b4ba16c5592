// The index of the sermons book: its four categories (sermons, letters,
// sayings, rare words: the files of categories 1, 3, 4 and 2) and the two
// searches, in the texts and in the translations. A category row lays the
// category's titles over the index; a search row presents the search screen.
#pragma once

#include "content/ContentListScreen.h"

class NahjIndex : public ContentListScreen {
    Q_OBJECT
public:
    explicit NahjIndex(QObject* parent = nullptr);

    // The category a row 0..3 opens; 0 for the search rows.
    static int categoryOfRow(int row);
    // The titles of the category of row 0..3.
    static QStringList setTitles(int row);
    // The titles file's text split at every "+".
    static QStringList readIndexFromFile(const QString& name);

protected:
    void didSelectRow(int row) override;
};
