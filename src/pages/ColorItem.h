// One named colour of the venue map file.
#pragma once

#include <QString>

#include <cstdint>

class ColorItem {
public:
    ColorItem(const QString& key, int32_t colour) : m_ColorKey(key), m_Color(colour) {}

    const QString& _ColorKey() const { return m_ColorKey; }
    int32_t _Color() const { return m_Color; }

private:
    QString m_ColorKey;
    int32_t m_Color = 0;
};
