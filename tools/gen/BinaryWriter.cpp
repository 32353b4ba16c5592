#include "BinaryWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

void BinaryWriter::writeInt(qint32 value)
{
    const quint32 v = static_cast<quint32>(value);
    for (int shift = 0; shift < 32; shift += 8)
        m_bytes.append(static_cast<char>((v >> shift) & 0xFF));
}

void BinaryWriter::writeBool(bool value)
{
    writeByte(value ? 1 : 0);
}

void BinaryWriter::writeByte(quint8 value)
{
    m_bytes.append(static_cast<char>(value));
}

void BinaryWriter::writeColor(quint32 rgb)
{
    writeByte((rgb >> 16) & 0xFF);
    writeByte((rgb >> 8) & 0xFF);
    writeByte(rgb & 0xFF);
}

void BinaryWriter::writeUnit(quint16 unit)
{
    m_bytes.append(static_cast<char>(unit & 0xFF));
    m_bytes.append(static_cast<char>(unit >> 8));
}

void BinaryWriter::writeIOString(const QString& text)
{
    writeInt(static_cast<qint32>(text.size()));
    for (QChar c : text)
        writeUnit(static_cast<quint16>(c.unicode() + 1));
}

void BinaryWriter::writePlainString(const QString& text)
{
    writeInt(static_cast<qint32>(text.size()));
    for (QChar c : text)
        writeUnit(c.unicode());
}

QByteArray BinaryWriter::scrambled(const QString& text)
{
    BinaryWriter writer;
    writer.writeInt(static_cast<qint32>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const quint16 unit = text.at(i).unicode();
        writer.writeUnit(static_cast<quint16>(i % 2 == 0 ? unit + 1 : unit - 1));
    }
    return writer.bytes();
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}
