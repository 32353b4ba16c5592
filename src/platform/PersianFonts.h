// The app draws its text in the Persian faces the original shipped ("BYekan",
// "Kamran"). Those faces are not free; the app ships Vazirmatn in its
// Farsi-digits cut instead, with its character map changed at build time so
// that the Arabic yeh and kaf draw as the Persian letters and Latin digits as
// Persian digits, as the original's faces did. Its files lie in the resources
// folder; both names map to it, and a free Persian face installed on the
// machine (Noto) stands in when it is missing. Sizes are pixel sizes: one
// point of a frame is one pixel here.
#pragma once

#include <QFont>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

class PersianFonts {
public:
    enum class Wrap { Word, Character };

    // The files of the app font, as the build writes them into the resources folder.
    static constexpr const char* kRegularFile = "Vazirmatn-FD-Regular.ttf";
    static constexpr const char* kBoldFile = "Vazirmatn-FD-Bold.ttf";
    // The size of the text of widgets that name no font of their own.
    static constexpr int kDefaultPixelSize = 15;

    // Loads the app font from the resources folder (once it is there) and maps
    // "BYekan" and "Kamran" to it, or to the first installed free Persian face;
    // safe to call more than once.
    static void install();
    // Loads the app font from `folder` and maps the names to it; false when
    // the folder has no usable font file.
    static bool loadApplicationFonts(const QString& folder);
    // Whether the names draw in the shipped app font (not a stand-in).
    static bool hasApplicationFont();
    // The face the names were mapped to (empty before install finds one).
    static QString substituteFamily();

    static QFont font(const QString& family, int pixelSize);
    static QFont byekan(int pixelSize) { return font(QStringLiteral("BYekan"), pixelSize); }

    // CSS that makes "BYekan" and "Kamran" the app font in a web page (the
    // font files inlined, as the pages are loaded without a base address),
    // and the page's own text use it; empty without the app font.
    static QString fontFaceCss();

    // The size the text takes when laid out in `font` within a box of that
    // width (wrapped at words or at any character), cut to the box's height.
    static QSizeF measure(const QString& text, const QFont& font, const QSizeF& box, Wrap wrap);

    // The runs of a text that are file paths or web addresses, each with the
    // format it is drawn in. They keep their own characters: the app font
    // draws every digit Persian, so they are drawn in a face whose digits are
    // the Latin ones they hold ("nc4-docs1" stays "nc4-docs1").
    static QList<QTextLayout::FormatRange> verbatimRuns(const QString& text);
};
