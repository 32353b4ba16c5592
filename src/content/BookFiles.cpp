#include "content/BookFiles.h"

#include "foundation/DataScanException.h"
#include "foundation/IOReader.h"
#include "platform/PlatformPaths.h"

#include <QFile>
#include <QStringDecoder>

QByteArray BookFiles::resource(const QString& name, const QString& type)
{
    const QString path = PlatformPaths::instance().pathForResource(name, type);
    if (path.isNull())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString BookFiles::poemName(int poem)
{
    return QStringLiteral("verselin%1").arg(poem);
}

QString BookFiles::poemText(const QByteArray& bytes)
{
    // Each file has a reader of its own: a search reads the next file while
    // the screen that started it may be reading another.
    IOReader reader(bytes);
    try {
        reader.readInt();
        reader.readByte();
        reader.readInt();
    } catch (const DataScanException&) {
        return QStringLiteral("");
    }
    return reader.readString();
}

QStringList BookFiles::poemLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    return text.split(QChar(u'\r'), Qt::KeepEmptyParts);
}

QString BookFiles::titlesName(int category)
{
    return QString::number(category);
}

QString BookFiles::itemTextName(int category, int item)
{
    return QStringLiteral("2-%1-%2").arg(category).arg(item);
}

QString BookFiles::itemTranslationName(int category, int item)
{
    return QStringLiteral("1-%1-%2").arg(category).arg(item);
}

QStringList BookFiles::titles(const QByteArray& bytes)
{
    const QString text = utf8Text(bytes);
    if (text.isEmpty())
        return {};
    return text.split(QChar(u'+'), Qt::KeepEmptyParts);
}

QString BookFiles::utf8Text(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QStringLiteral("");
    return text.isNull() ? QStringLiteral("") : text;
}

QString BookFiles::supplicationName(int file)
{
    return QString::number(file);
}

QString BookFiles::supplicationText(const QByteArray& bytes)
{
    IOReader reader(bytes);
    return reader.readString();
}

QString BookFiles::supplicationTextWithoutErab(const QByteArray& bytes)
{
    IOReader reader(bytes);
    try {
        return reader.readStringWithoutErab();
    } catch (const DataScanException&) {
        return QStringLiteral("");
    }
}
