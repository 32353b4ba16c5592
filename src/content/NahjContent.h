// One item of the sermons book: its text, with "<" shown as ")" and ">" as
// "(" (the files write the brackets that way round), and a button that lays
// the translation over it.
#pragma once

#include "content/ContentTextScreen.h"

class NahjContent : public ContentTextScreen {
    Q_OBJECT
public:
    NahjContent(const QString& caption, const QString& mainContent, const QString& translationContent, QObject* parent = nullptr);

    const QString& mainContent() const { return m_mainContent; }
    const QString& translationContent() const { return m_translationContent; }
    static QString withBracketsExchanged(const QString& text);

    void gotoTranaslationPage();

protected:
    void buildContent(UIView* view, const QRectF& area) override;

private:
    QString m_mainContent;
    QString m_translationContent;
};
