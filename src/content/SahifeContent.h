// One supplication of the supplications book: the text of file n, and a
// button that presents its translation (file n + 84).
#pragma once

#include "content/ContentTextScreen.h"

class SahifeContent : public ContentTextScreen {
    Q_OBJECT
public:
    explicit SahifeContent(int selectedPosition, QObject* parent = nullptr);

    int selectedPosition() const { return m_selectedPosition; }
    // The stored text of file n; empty when the file is missing or short.
    static QString getTextContent(int file);

    void gotoTranslationPage();

protected:
    void buildContent(UIView* view, const QRectF& area) override;

private:
    int m_selectedPosition;
};
