// One named style of the style file: sizes, paddings, margins, colours, a
// background image, text settings and alignment. Texts that the file lacks stay
// null; numbers that it lacks or that do not parse are 0.
#pragma once

#include "engine/XmlNode.h"

#include <QString>

#include <cstdint>
#include <memory>

class NorvikStyle;
using NorvikStylePtr = std::shared_ptr<NorvikStyle>;

class NorvikStyle {
public:
    static inline const QString ALIGN_LEFT { QStringLiteral("left") };
    static inline const QString ALIGN_CENTER { QStringLiteral("center") };
    static inline const QString ALIGN_RIGHT { QStringLiteral("right") };

    // Every field at its default.
    static NorvikStylePtr init() { return std::make_shared<NorvikStyle>(); }
    // A style from one element of the style file.
    static NorvikStylePtr init(const XmlNode& node);

    // The size as a whole number, percent or not; 0 when absent.
    int getWidth() const { return sizeOf(width, false); }
    int getHeight() const { return sizeOf(height, false); }
    // The same number when the text holds "%", else 0.
    int getWidthPercent() const { return sizeOf(width, true); }
    int getHeightPercent() const { return sizeOf(height, true); }
    // "right" when the style names no alignment.
    QString getAlign() const { return align.isNull() ? ALIGN_RIGHT : align; }

    const QString& getName() const { return name; }
    void setName(const QString& v) { name = v; }
    int32_t getBackgroundColor() const { return backgroundColor; }
    void setBackgroundColor(int32_t v) { backgroundColor = v; }
    int32_t getBackgroundColorSelected() const { return backgroundColorSelected; }
    void setBackgroundColorSelected(int32_t v) { backgroundColorSelected = v; }
    const QString& getBackgroundImage() const { return backgroundImage; }
    void setBackgroundImage(const QString& v) { backgroundImage = v; }
    const QString& getBackgroundImageSelected() const { return backgroundImageSelected; }
    void setBackgroundImageSelected(const QString& v) { backgroundImageSelected = v; }
    const QString& getWidthText() const { return width; }
    void setWidthText(const QString& v) { width = v; }
    const QString& getHeightText() const { return height; }
    void setHeightText(const QString& v) { height = v; }
    int32_t getPaddingLeft() const { return paddingLeft; }
    void setPaddingLeft(int32_t v) { paddingLeft = v; }
    int32_t getPaddingRight() const { return paddingRight; }
    void setPaddingRight(int32_t v) { paddingRight = v; }
    int32_t getPaddingBottom() const { return paddingBottom; }
    void setPaddingBottom(int32_t v) { paddingBottom = v; }
    int32_t getPaddingTop() const { return paddingTop; }
    void setPaddingTop(int32_t v) { paddingTop = v; }
    int32_t getMarginTop() const { return marginTop; }
    void setMarginTop(int32_t v) { marginTop = v; }
    int32_t getMarginLeft() const { return marginLeft; }
    void setMarginLeft(int32_t v) { marginLeft = v; }
    int32_t getMarginRight() const { return marginRight; }
    void setMarginRight(int32_t v) { marginRight = v; }
    int32_t getMarginBottom() const { return marginBottom; }
    void setMarginBottom(int32_t v) { marginBottom = v; }
    uint32_t getTextColor() const { return textColor; }
    void setTextColor(uint32_t v) { textColor = v; }
    const QString& getFontFamily() const { return fontFamily; }
    void setFontFamily(const QString& v) { fontFamily = v; }
    int32_t getFontSize() const { return fontSize; }
    void setFontSize(int32_t v) { fontSize = v; }
    float getLineSpace() const { return lineSpace; }
    void setLineSpace(float v) { lineSpace = v; }
    bool getMarquee() const { return marquee; }
    void setMarquee(bool v) { marquee = v; }
    const QString& getAlignText() const { return align; }
    void setAlign(const QString& v) { align = v; }
    const QString& getValign() const { return valign; }
    void setValign(const QString& v) { valign = v; }

    // "#RRGGBB" read as hexadecimal after its first character, up to the first
    // non-digit; 0 for a shorter text or one without digits.
    static uint32_t parseColour(const QString& text);

private:
    static int sizeOf(const QString& text, bool percentOnly);

    QString name;
    int32_t backgroundColor = 0;
    int32_t backgroundColorSelected = 0;
    QString backgroundImage;
    QString backgroundImageSelected;
    QString width;
    QString height;
    int32_t paddingLeft = 0;
    int32_t paddingRight = 0;
    int32_t paddingBottom = 0;
    int32_t paddingTop = 0;
    int32_t marginTop = 0;
    int32_t marginLeft = 0;
    int32_t marginRight = 0;
    int32_t marginBottom = 0;
    uint32_t textColor = 0;
    QString fontFamily;
    int32_t fontSize = 0;
    float lineSpace = 0.0f;
    bool marquee = false;
    QString align;
    QString valign;
};
