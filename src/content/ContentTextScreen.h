// A content screen whose control is one long text that scrolls (a sermon, a
// supplication, a translation, a unit's details), in the book text font.
#pragma once

#include "content/ContentScreen.h"

class ScrollingTextView;

class ContentTextScreen : public ContentScreen {
    Q_OBJECT
public:
    ScrollingTextView* text() const { return m_text; }
    // The text as the screen holds it (before digits and letters are set for showing).
    const QString& content() const { return m_content; }

protected:
    ContentTextScreen(const QString& caption, const QString& content, QObject* parent = nullptr);

    void buildContent(UIView* view, const QRectF& area) override;
    // The content as the text view shows it.
    virtual QString textShown() const { return shownText(m_content); }

private:
    QString m_content;
    ScrollingTextView* m_text = nullptr;
};
