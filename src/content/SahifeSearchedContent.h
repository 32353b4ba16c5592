// A supplication translation found by the search: the stored text of the file
// that matched, with its diacritics, and no translation button.
#pragma once

#include "content/ContentTextScreen.h"

class SahifeSearchedContent : public ContentTextScreen {
    Q_OBJECT
public:
    explicit SahifeSearchedContent(int selectedPosition, QObject* parent = nullptr);

    // The file number.
    int selectedPosition() const { return m_selectedPosition; }

private:
    int m_selectedPosition;
};
