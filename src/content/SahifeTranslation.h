// The translation of supplication n: the text of file n + 84.
#pragma once

#include "content/ContentTextScreen.h"

class SahifeTranslation : public ContentTextScreen {
    Q_OBJECT
public:
    explicit SahifeTranslation(int selectedPosition, QObject* parent = nullptr);

    int selectedPosition() const { return m_selectedPosition; }
    static QString getTextContent(int supplication);

private:
    int m_selectedPosition;
};
