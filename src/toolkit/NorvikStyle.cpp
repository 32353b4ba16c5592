/*
 * Parses one style element of the style file into a NorvikStyle, and turns its colour and size
 * texts into numbers. init fills each field from an attribute of the same name. parseColour reads
 * hexadecimal digits after the first character, and hexDigit decides where the digits end. sizeOf
 * turns width and height texts, with or without a percent sign, into the whole numbers that the
 * header's getters return.
 */
#include "toolkit/NorvikStyle.h"

#include "foundation/ZeltoUtils.h"

namespace {

// Returns -1 for any non-hex character, and that value ends the loop in parseColour.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

uint32_t NorvikStyle::parseColour(const QString& text)
{
    // Both "" and a lone "#" give 0.
    if (text.size() < 2)
        return 0;
    uint32_t value = 0;
    // Index 0 is skipped whatever character it holds. Example: "#1A2B3C" gives 0x1A2B3C = 1715004,
    // and "#12zz" stops at 'z' and gives 0x12 = 18. More than eight digits wrap, because the
    // arithmetic is on unsigned 32-bit values.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0)
            break;
        value = value * 16 + uint32_t(digit);
    }
    return value;
}

NorvikStylePtr NorvikStyle::init(const XmlNode& node)
{
    auto style = init();
    style->name = node.getAttribute(QStringLiteral("name"));
    // Six-digit colours fit the int32 fields unchanged.
    style->backgroundColor = int32_t(parseColour(node.getAttribute(QStringLiteral("backgroundColor"))));
    style->backgroundColorSelected = int32_t(parseColour(node.getAttribute(QStringLiteral("backgroundColorSelected"))));
    style->textColor = parseColour(node.getAttribute(QStringLiteral("textColor")));

    // Either background image stands in for the other when only one is written.
    style->backgroundImage = node.getAttribute(QStringLiteral("backgroundImage"));
    style->backgroundImageSelected = node.getAttribute(QStringLiteral("backgroundImageSelected"));
    // Example: with only backgroundImageSelected="a.png" written, both fields become "a.png". With
    // neither written, both stay null.
    if (style->backgroundImage.isNull())
        style->backgroundImage = style->backgroundImageSelected;
    else if (style->backgroundImageSelected.isNull())
        style->backgroundImageSelected = style->backgroundImage;

    style->width = node.getAttribute(QStringLiteral("width"));
    style->height = node.getAttribute(QStringLiteral("height"));

    // A missing or non-numeric attribute gives the default 0.
    const auto number = [&node](const char* attribute) {
        return ZeltoUtils::toInt32(node.getAttribute(QString::fromLatin1(attribute)), 0);
    };
    style->paddingLeft = number("paddingLeft");
    style->paddingRight = number("paddingRight");
    style->paddingBottom = number("paddingBottom");
    style->paddingTop = number("paddingTop");
    style->marginTop = number("marginTop");
    style->marginLeft = number("marginLeft");
    style->marginRight = number("marginRight");
    style->marginBottom = number("marginBottom");
    style->fontSize = number("fontSize");

    style->fontFamily = node.getAttribute(QStringLiteral("fontFamily"));
    // The value is parsed as a double and narrowed to float.
    style->lineSpace = float(ZeltoUtils::toDouble(node.getAttribute(QStringLiteral("lineSpace"))));
    style->align = node.getAttribute(QStringLiteral("align"));
    style->valign = node.getAttribute(QStringLiteral("valign"));
    // As with editable elements, only the exact text "true" sets marquee.
    style->marquee = node.getAttribute(QStringLiteral("marquee")) == QLatin1String("true");
    return style;
}

// Example: "50%" with percentOnly becomes "50 " after the replace, then trims to "50" and returns
// 50. "120" returns 0 with percentOnly and 120 without it. A null text always returns 0.
int NorvikStyle::sizeOf(const QString& text, bool percentOnly)
{
    if (text.isNull())
        return 0;
    if (percentOnly && !text.contains(QLatin1Char('%')))
        return 0;
    QString number = text;
    number.replace(QLatin1Char('%'), QLatin1Char(' '));
    return ZeltoUtils::toInt32(number.trimmed(), 0);
}
