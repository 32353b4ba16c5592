/*
 * Builds utils::Color values and converts between their forms. The int constructors pack four
 * 0..255 channels into one ARGB int through pack. The float constructors round each 0..1 channel
 * to a byte and also keep the exact floats through initFloat, and the component getters prefer
 * those floats when they are present. brighter and darker scale each channel by 0.7, while
 * HSBtoRGB and RGBtoHSB convert between packed RGB and hue, saturation and brightness in 0..1. The
 * range checks throw IllegalArgumentException naming every channel that is out of range.
 */
#include "foundation/UtilsColor.h"

#include "foundation/IllegalArgumentException.h"

#include <algorithm>
#include <cmath>

namespace utils {

namespace {

// Each channel is masked to its low byte before shifting, so an out-of-range value wraps within
// its own byte rather than spilling into a neighbour: 256 packs as 0 and -1 as 255.
int32_t pack(int r, int g, int b, int a)
{
    return int32_t(uint32_t(a & 0xFF) << 24 | uint32_t(r & 0xFF) << 16 | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF));
}

// The channel names are appended to the message as channelsOutOfRange builds them, each with a
// leading space, giving e.g. "range: Red Blue".
[[noreturn]] void raiseRange(const QString& which)
{
    throw IllegalArgumentException(QStringLiteral("Color parameter outside of expected range:%1").arg(which));
}

} // namespace

// Each colour has a lower-case and an upper-case constant holding the same opaque value; they are
// separate objects.
const Color Color::white(255, 255, 255), Color::WHITE(255, 255, 255);
const Color Color::lightGray(192, 192, 192), Color::LIGHT_GRAY(192, 192, 192);
const Color Color::gray(128, 128, 128), Color::GRAY(128, 128, 128);
const Color Color::darkGray(64, 64, 64), Color::DARK_GRAY(64, 64, 64);
const Color Color::black(0, 0, 0), Color::BLACK(0, 0, 0);
const Color Color::red(255, 0, 0), Color::RED(255, 0, 0);
const Color Color::pink(255, 175, 175), Color::PINK(255, 175, 175);
const Color Color::orange(255, 200, 0), Color::ORANGE(255, 200, 0);
const Color Color::yellow(255, 255, 0), Color::YELLOW(255, 255, 0);
const Color Color::green(0, 255, 0), Color::GREEN(0, 255, 0);
const Color Color::magenta(255, 0, 255), Color::MAGENTA(255, 0, 255);
const Color Color::cyan(0, 255, 255), Color::CYAN(0, 255, 255);
const Color Color::blue(0, 0, 255), Color::BLUE(0, 0, 255);

// With hasAlpha the int is kept whole, its top byte as alpha; without it the alpha byte is forced
// to 0xFF, so 0x00FF0000 becomes opaque red.
Color::Color(int32_t rgb, bool hasAlpha)
    : m_value(hasAlpha ? rgb : int32_t(0xFF000000u | uint32_t(rgb)))
{
}

Color::Color(int r, int g, int b, int a)
    : m_value(pack(r, g, b, a))
{
    // Packing comes first, then any channel outside 0..255 throws; e.g. (300, 0, 0) names Red.
    testColorValueRange(r, g, b, a);
}

Color::Color(float r, float g, float b)
    : Color(int(r * 255 + 0.5f), int(g * 255 + 0.5f), int(b * 255 + 0.5f))
{
    testColorValueRange(r, g, b, 1.0f);
    // Keeps the exact floats so that the component getters return them rather than the rounded
    // bytes.
    initFloat(r, g, b, 1.0f);
}

Color::Color(float r, float g, float b, float a)
    : Color(int(r * 255 + 0.5f), int(g * 255 + 0.5f), int(b * 255 + 0.5f), int(a * 255 + 0.5f))
{
    // Unlike the three-float form, this one runs no float range check; only the delegated int
    // check on the rounded bytes applies.
    initFloat(r, g, b, a);
}

// m_frgbvalue and m_fvalue both receive the same three channels, and the alpha is kept apart in
// m_falpha.
void Color::initFloat(float r, float g, float b, float a)
{
    m_frgbvalue = QList<float> { r, g, b };
    m_fvalue = m_frgbvalue;
    m_falpha = a;
}

// Pure black becomes (3, 3, 3), because scaling zero gives zero. A channel of 1 or 2 is first
// lifted to 3, since 2 / 0.7 truncates back to 2 while 3 gives 4. Each channel is then divided by
// 0.7 and capped at 255: 100 gives 142 and 200 gives 255. The result is opaque whatever the alpha
// was.
Color Color::brighter() const
{
    int r = getRed();
    int g = getGreen();
    int b = getBlue();
    if (r == 0 && g == 0 && b == 0)
        return Color(3, 3, 3);
    const auto lift = [](int c) { return (c > 0 && c < 3) ? 3 : c; };
    const auto up = [](int c) { return std::min(255, int(double(c) / 0.7)); };
    r = lift(r);
    g = lift(g);
    b = lift(b);
    return Color(up(r), up(g), up(b));
}

// Each channel is multiplied by 0.7 and truncated, so 100 gives 70 and 1 gives 0. The result is
// opaque.
Color Color::darker() const
{
    const auto down = [](int c) { return std::max(0, int(double(c) * 0.7)); };
    return Color(down(getRed()), down(getGreen()), down(getBlue()));
}

QString Color::description() const
{
    // The alpha is not shown.
    return QStringLiteral("utils.Color[r=%1,g=%2,b=%3]").arg(getRed()).arg(getGreen()).arg(getBlue());
}

// Zero saturation gives a grey from the brightness alone. Otherwise the hue's fraction is kept, so
// 1.25 acts as 0.25, and it is scaled to a sector 0..5 with f as the position inside that sector.
// Each sector's case picks among brightness, p, q and t. E.g. hue 0.5 with saturation 1 and
// brightness 1 gives h = 3 and f = 0, so case 3 yields r = 0, g = 255, b = 255. The alpha byte is
// always 0xFF.
int32_t Color::HSBtoRGB(float hue, float saturation, float brightness)
{
    int r = 0;
    int g = 0;
    int b = 0;
    const auto byte = [](float v) { return int(v * 255.0f + 0.5f); };
    if (saturation == 0) {
        r = g = b = byte(brightness);
    } else {
        const float h = (hue - std::floor(hue)) * 6.0f;
        const float f = h - std::floor(h);
        const float p = brightness * (1.0f - saturation);
        const float q = brightness * (1.0f - saturation * f);
        const float t = brightness * (1.0f - saturation * (1.0f - f));
        switch (int(h)) {
        case 0: r = byte(brightness); g = byte(t); b = byte(p); break;
        case 1: r = byte(q); g = byte(brightness); b = byte(p); break;
        case 2: r = byte(p); g = byte(brightness); b = byte(t); break;
        case 3: r = byte(p); g = byte(q); b = byte(brightness); break;
        case 4: r = byte(t); g = byte(p); b = byte(brightness); break;
        case 5: r = byte(brightness); g = byte(p); b = byte(q); break;
        default: break;
        }
    }
    return int32_t(0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
}

// Brightness is the largest channel over 255, and saturation is the spread over the largest, 0 for
// black. The hue starts from the sector of the largest channel and adds the scaled gaps of the
// other two, then is divided by 6 and wrapped into 0..1. E.g. (0, 0, 255) gives 4 + 1 - 1 = 4, so
// the hue is 4/6 ≈ 0.667.
QList<float> Color::RGBtoHSB(int r, int g, int b, QList<float>* array)
{
    const int cmax = std::max({ r, g, b });
    const int cmin = std::min({ r, g, b });
    const float brightness = float(cmax) / 255.0f;
    const float saturation = cmax != 0 ? float(cmax - cmin) / float(cmax) : 0.0f;
    float hue = 0.0f;
    if (saturation != 0) {
        const float span = float(cmax - cmin);
        const float rc = float(cmax - r) / span;
        const float gc = float(cmax - g) / span;
        const float bc = float(cmax - b) / span;
        if (r == cmax)
            hue = bc - gc;
        else if (g == cmax)
            hue = 2.0f + rc - bc;
        else
            hue = 4.0f + gc - rc;
        hue /= 6.0f;
        if (hue < 0)
            hue += 1.0f;
    }
    QList<float> hsb { hue, saturation, brightness };
    // A given array grows to at least three entries, and its first three become hue, saturation
    // and brightness; any later entries keep their values.
    if (array) {
        array->resize(std::max<qsizetype>(array->size(), 3));
        std::copy(hsb.begin(), hsb.end(), array->begin());
    }
    return hsb;
}

QList<float> Color::getRGBComponents() const
{
    // When the float channels are held, the three values come from m_fvalue with m_falpha as the
    // fourth; otherwise the packed bytes are scaled to 0..1.
    if (m_frgbvalue)
        return { m_fvalue->at(0), m_fvalue->at(1), m_fvalue->at(2), m_falpha };
    return { getRed() / 255.0f, getGreen() / 255.0f, getBlue() / 255.0f, getAlpha() / 255.0f };
}

QList<float> Color::getRGBColorComponents() const
{
    QList<float> components = getRGBComponents();
    // Drops the alpha, leaving red, green and blue.
    components.removeLast();
    return components;
}

QList<float> Color::getComponents() const
{
    // With no float channels this matches getRGBComponents; otherwise it is m_fvalue with m_falpha
    // appended.
    if (!m_fvalue)
        return getRGBComponents();
    QList<float> components = *m_fvalue;
    components.append(m_falpha);
    return components;
}

QList<float> Color::getColorComponents() const
{
    // Without float channels, the bytes scaled to 0..1 are returned, with the alpha left out.
    return m_fvalue ? *m_fvalue : getRGBColorComponents();
}

namespace {

// The names of the channels outside 0..max, in the order the message gives them.
template <typename T>
QString channelsOutOfRange(T r, T g, T b, T a, T max)
{
    // Alpha is tested and named first, then red, green and blue; e.g. alpha 300 together with red
    // -1 gives " Alpha Red".
    const auto out = [max](T v) { return v < T(0) || v > max; };
    QString which;
    if (out(a)) which += QStringLiteral(" Alpha");
    if (out(r)) which += QStringLiteral(" Red");
    if (out(g)) which += QStringLiteral(" Green");
    if (out(b)) which += QStringLiteral(" Blue");
    return which;
}

} // namespace

void Color::testColorValueRange(int r, int g, int b, int a)
{
    // An empty result means every channel lies within 0..255, and nothing is thrown.
    if (const QString which = channelsOutOfRange(r, g, b, a, 255); !which.isEmpty())
        raiseRange(which);
}

void Color::testColorValueRange(float r, float g, float b, float a)
{
    // The float form accepts 0..1 inclusive for all four channels.
    if (const QString which = channelsOutOfRange(r, g, b, a, 1.0f); !which.isEmpty())
        raiseRange(which);
}

} // namespace utils
