// What a person sees on a screen of the app, read from its widgets: every text
// that is drawn (with its font and the frame it must fit), every control a
// finger can reach, and checks of both: a text that does not fit its frame, a
// control that lies where no finger or scroll can bring it, a text whose
// Arabic yeh or kaf is drawn otherwise than the Persian letter, digits drawn
// otherwise than as Persian digits, the text of an HTML table cut by its cell
// or its view, a label or picture that another one covers, a text in Latin
// letters. The screens test runs them on every screen.
#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

struct DrawnText {
    QWidget* widget = nullptr;
    QString text;
    QFont font;
    // Where the widget lies on the window.
    QRect onWindow;
};

class ScreenInspector {
public:
    explicit ScreenInspector(QWidget* window) : m_window(window) {}

    // Every text a visible widget on the window draws.
    QList<DrawnText> drawnTexts() const;
    // Texts that need more room than their frame gives, each described for the failure message.
    QStringList overflowingTexts() const;
    // Controls outside the window, or outside the content that their scroll view can bring into sight.
    QStringList controlsOutOfReach() const;
    // Texts of the HTML tables in the window's web views that their cell or
    // the view cuts: a cell's text running out of its cell, or across the
    // view's left or right edge (a reader sees part of it, "۱:۳۰" of "۲۱:۳۰").
    // Waits for each page and its fonts to load.
    QStringList textsCutInWebTables() const;
    // Pairs of visible labels, pictures and scroll marks whose drawn pixels
    // meet: one covers part of the other. Only what each draws counts (the
    // letters of a text, the opaque part of a picture), cut to where it can be
    // seen, so frames that overlap on empty room are no fault.
    QStringList coveredDrawings() const;
    // Texts with U+064A or U+0643 whose pixels differ from the same text with the Persian letters.
    QStringList textsWithArabicLetterForms() const;
    // Texts that show a Latin letter outside a web address or a file path
    // (which stay as they are written): a word a Persian reader cannot read.
    QStringList textsWithLatinLetters() const;

    // Whether `text` in `font` draws with the same glyphs as with Persian digits in place of ASCII ones.
    static bool drawsPersianDigits(const QString& text, const QFont& font);
    // Whether two texts draw the same pixels in `font`.
    static bool drawSame(const QString& a, const QString& b, const QFont& font);

private:
    static QString describe(const QWidget* widget, const QString& text);

    QWidget* m_window;
};
