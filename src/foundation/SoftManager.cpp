#include "foundation/SoftManager.h"

#include "foundation/IOReader.h"
#include "foundation/ZeltoUtils.h"

#include <QFile>

namespace {

QByteArray readWholeFile(const QString& path)
{
    if (path.isNull())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

QString SoftManager::readEncodedPath(const QString& path)
{
    try {
        return readEncodedString(readWholeFile(ZeltoUtils::fixPath(path)));
    } catch (const DataScanException&) {
        return QString();
    }
}

QString SoftManager::readEncodedString(const QByteArray& bytes)
{
    // A reader of its own, so decoding a definition never disturbs a file
    // that someone is reading through IO.
    IOReader reader(bytes);
    int32_t count = 0;
    for (int shift = 0; shift < 32; shift += 8)
        count |= int32_t(uint32_t(reader.readByte2()) << shift);
    QString text = QStringLiteral("");
    if (count > 0)
        text.reserve(qMin<qsizetype>(count, reader.remainingBytes() / 2));
    try {
        for (int32_t i = 0; i < count; ++i) {
            const uint16_t stored = reader.readUnit();
            text.append(QChar(uint16_t(i % 2 == 0 ? stored - 1 : stored + 1)));
        }
    } catch (const DataScanException&) {
        // The units ran out: the text decoded so far is the answer.
    }
    return text;
}
