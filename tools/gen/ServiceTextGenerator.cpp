#include "ServiceTextGenerator.h"

#include "BinaryWriter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <stdexcept>

QByteArray serviceTextFile(const QString& text)
{
    return BinaryWriter::scrambled(text);
}

void generateServiceTexts(const QString& dataDir, const QString& outDir)
{
    const QDir sources(dataDir + QStringLiteral("/services"));
    if (!sources.exists())
        return;
    static const QRegularExpression name(QStringLiteral("^[pw][0-9]+\\.xml$"));
    for (const QString& fileName : sources.entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name)) {
        if (!name.match(fileName).hasMatch())
            continue;
        QFile file(sources.filePath(fileName));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + fileName.toStdString());
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(file.readAll());
        if (utf8.hasError())
            throw std::runtime_error(fileName.toStdString() + " is not UTF-8");
        writeFileBytes(outDir + QLatin1Char('/') + fileName.chopped(4) + QStringLiteral(".x"), serviceTextFile(text));
    }
}
