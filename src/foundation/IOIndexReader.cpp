#include "foundation/IOIndexReader.h"

#include <QtEndian>
#include <stdexcept>

namespace {

void requireBytes(const QByteArray& bytes, qsizetype index, qint64 needed)
{
    if (index < 0 || needed < 0 || qint64(index) + needed > qint64(bytes.size()))
        throw std::out_of_range("index reader: read past the end of the buffer");
}

} // namespace

int32_t IOIndexReader::readIntAsNsData()
{
    return readIntAt(buffer, index);
}

QString IOIndexReader::readStringAsNsData()
{
    return readStringAt(buffer, index);
}

int32_t IOIndexReader::readIntAt(const QByteArray& bytes, qsizetype& index)
{
    requireBytes(bytes, index, 4);
    const int32_t value = qFromLittleEndian<qint32>(bytes.constData() + index);
    index += 4;
    return value;
}

QString IOIndexReader::readStringAt(const QByteArray& bytes, qsizetype& index)
{
    requireBytes(bytes, index, 4);
    const int32_t count = qFromLittleEndian<qint32>(bytes.constData() + index);
    const qint64 unitBytes = count > 0 ? qint64(count) * 2 : 0;
    requireBytes(bytes, index + 4, unitBytes);
    QString text(count > 0 ? count : 0, Qt::Uninitialized);
    const char* units = bytes.constData() + index + 4;
    for (int32_t i = 0; i < count; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(units + 2 * i));
    index += 4 + unitBytes;
    return count > 0 ? text : QStringLiteral("");
}
