#include "MediaFiles.h"

#include "gen/SampleMediaGenerator.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

namespace {

QTemporaryDir& cache()
{
    static QTemporaryDir folder;
    return folder;
}

QString made(const QString& name, void (*make)(const QString&, int), int seconds)
{
    static QHash<QString, QString> paths;
    if (!paths.contains(name)) {
        const QString path = cache().filePath(name);
        make(path, seconds);
        paths.insert(name, path);
    }
    return paths.value(name);
}

} // namespace

QString MediaFiles::tune(int seconds)
{
    return made(QStringLiteral("tune%1.mp3").arg(seconds),
        [](const QString& path, int length) { writeScaleSound(path, length); }, seconds);
}

QString MediaFiles::bareTune(int seconds)
{
    return made(QStringLiteral("bare%1.mp3").arg(seconds), [](const QString& path, int length) {
        const Tone loud[] = { { 440.0, 1000 } };
        const Tone quiet[] = { { 330.0, (length - 1) * 1000 } };
        writeBareToneSound(path + QStringLiteral(".1"), loud, 320000);
        writeBareToneSound(path + QStringLiteral(".2"), quiet, 32000);
        QFile joined(path);
        if (joined.open(QIODevice::WriteOnly))
            joined.write(bytes(path + QStringLiteral(".1")) + bytes(path + QStringLiteral(".2")));
    }, seconds);
}

QString MediaFiles::indexLastTune(int seconds)
{
    return made(QStringLiteral("indexlast%1.m4a").arg(seconds), &writeIndexLastSound, seconds);
}

QString MediaFiles::indexFirstTune(int seconds)
{
    return made(QStringLiteral("indexfirst%1.m4a").arg(seconds), &writeIndexFirstSound, seconds);
}

QString MediaFiles::clip(int seconds)
{
    return made(QStringLiteral("clip%1.mp4").arg(seconds), &writeSampleClip, seconds);
}

QString MediaFiles::copyInto(const QString& madePath, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(name);
    QFile::remove(target);
    return QFile::copy(madePath, target) ? target : QString();
}

QByteArray MediaFiles::bytes(const QString& madePath)
{
    QFile file(madePath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
