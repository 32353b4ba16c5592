// The titles of one category of the sermons book, laid over its index. Row r
// opens item r + 1 of the category: its text and its translation.
#pragma once

#include "content/ContentListScreen.h"

class NahjTitles : public ContentListScreen {
    Q_OBJECT
public:
    NahjTitles(const QString& caption, const QStringList& titles, int selectedPosition, QObject* parent = nullptr);

    int selectedPosition() const { return m_selectedPosition; }
    // The item's text and translation in this category; empty when missing.
    QString getMainContent(int item) const;
    QString getTranslationContent(int item) const;

    static QString mainContent(int category, int item);
    static QString translationContent(int category, int item);

protected:
    void didSelectRow(int row) override;

private:
    int m_selectedPosition;
};
