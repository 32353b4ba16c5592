// Writers for the shipped binary formats: the exact inverse of the readers in
// src/foundation, so that every fixture and the sample set are made the same way.
#pragma once

#include <QByteArray>
#include <QString>

class BinaryWriter {
public:
    void writeInt(qint32 value);
    void writeBool(bool value);
    void writeByte(quint8 value);
    // Three bytes red, green, blue of 0xRRGGBB.
    void writeColor(quint32 rgb);
    // A 32-bit count of UTF-16 units, then each unit stored one above its value.
    void writeIOString(const QString& text);
    // The count-plus-units layout without any shift (the index reader's form).
    void writePlainString(const QString& text);
    void writeBytes(const QByteArray& bytes) { m_bytes.append(bytes); }

    const QByteArray& bytes() const { return m_bytes; }

    // The "x" form: a 32-bit count, then units stored alternately one above
    // (even positions) and one below (odd positions) their value.
    static QByteArray scrambled(const QString& text);

private:
    void writeUnit(quint16 unit);

    QByteArray m_bytes;
};

// Writes bytes to a file, creating its folder; throws std::runtime_error on failure.
void writeFileBytes(const QString& path, const QByteArray& bytes);
