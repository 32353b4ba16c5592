// The app draws its text in the Persian faces the original shipped ("BYekan",
// "Kamran"). Those faces are not free, so their names are mapped once to a free
// Persian face installed on the machine; everything else asks for the original
// names. Sizes are pixel sizes: one point of a frame is one pixel here.
#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

class PersianFonts {
public:
    enum class Wrap { Word, Character };

    // Maps "BYekan" and "Kamran" to the first installed free Persian face;
    // safe to call more than once.
    static void install();
    // The face the names were mapped to (empty before install finds one).
    static QString substituteFamily();

    static QFont font(const QString& family, int pixelSize);
    static QFont byekan(int pixelSize) { return font(QStringLiteral("BYekan"), pixelSize); }

    // The size the text takes when laid out in `font` within a box of that
    // width (wrapped at words or at any character), cut to the box's height.
    static QSizeF measure(const QString& text, const QFont& font, const QSizeF& box, Wrap wrap);
};
