// utils.Color: a packed ARGB colour with RGB/HSB conversions, brighter and
// darker variants and range checks. Nothing in the system creates one.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace utils {

class Color {
public:
    // The alpha byte is forced to 0xFF, so only the low 24 bits of rgb count.
    explicit Color(int32_t rgb) : m_value(int32_t(0xFF000000u | uint32_t(rgb))) {}
    Color(int32_t rgb, bool hasAlpha);
    // Raise IllegalArgumentException (after packing) for a component outside 0..255.
    Color(int r, int g, int b) : Color(r, g, b, 255) {}
    Color(int r, int g, int b, int a);
    Color(float r, float g, float b);
    Color(float r, float g, float b, float a);

    // Each getter shifts its byte down and masks it with 0xFF, which also drops the sign bits of
    // an opaque, negative packed value.
    int getRed() const { return (m_value >> 16) & 0xFF; }
    int getGreen() const { return (m_value >> 8) & 0xFF; }
    int getBlue() const { return m_value & 0xFF; }
    int getAlpha() const { return (m_value >> 24) & 0xFF; }
    int32_t getRGB() const { return m_value; }
    Color brighter() const;
    Color darker() const;
    // hash and isEqual look only at the packed value, so two colours with the same bytes but
    // different float channels are equal.
    int32_t hash() const { return m_value; }
    bool isEqual(const Color& other) const { return m_value == other.m_value; }
    QString description() const;

    static int32_t HSBtoRGB(float hue, float saturation, float brightness);
    static QList<float> RGBtoHSB(int r, int g, int b, QList<float>* array = nullptr);
    // The result is always opaque, because HSBtoRGB sets the top byte.
    static Color getHSBColor(float hue, float saturation, float brightness) { return Color(HSBtoRGB(hue, saturation, brightness)); }
    QList<float> getRGBComponents() const;
    QList<float> getRGBColorComponents() const;
    QList<float> getComponents() const;
    QList<float> getColorComponents() const;
    static void testColorValueRange(int r, int g, int b, int a);
    static void testColorValueRange(float r, float g, float b, float a);

    int32_t value() const { return m_value; }
    // Replaces the packed bytes without touching the float channels, so afterwards the float
    // getters can differ from getRed and the other byte getters.
    void setValue(int32_t value) { m_value = value; }
    const std::optional<QList<float>>& frgbvalue() const { return m_frgbvalue; }
    void setFrgbvalue(const std::optional<QList<float>>& v) { m_frgbvalue = v; }
    const std::optional<QList<float>>& fvalue() const { return m_fvalue; }
    void setFvalue(const std::optional<QList<float>>& v) { m_fvalue = v; }
    float falpha() const { return m_falpha; }
    void setFalpha(float alpha) { m_falpha = alpha; }

    // The shared constants, opaque.
    static const Color white, WHITE, lightGray, LIGHT_GRAY, gray, GRAY, darkGray, DARK_GRAY, black, BLACK,
        red, RED, pink, PINK, orange, ORANGE, yellow, YELLOW, green, GREEN, magenta, MAGENTA, cyan, CYAN,
        blue, BLUE;

private:
    void initFloat(float r, float g, float b, float a);

    int32_t m_value { 0 };
    // Both are set together by the float constructors and stay empty for the int ones;
    // getRGBComponents tests the first and reads the second.
    std::optional<QList<float>> m_frgbvalue;
    std::optional<QList<float>> m_fvalue;
    // Used only when the float channels are set; otherwise the alpha comes from the packed byte.
    float m_falpha { 0.0f };
};

} // namespace utils
