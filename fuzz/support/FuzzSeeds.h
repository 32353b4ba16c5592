// The seed corpus of one fuzz target, written when the target is built: files
// of the sample set that the generator made for this build, and inputs the
// target composes from them or from the generator's own writers.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class FuzzSeeds {
public:
    explicit FuzzSeeds(const QString& sampleDir) : m_sampleDir(sampleDir) {}

    // The bytes of a generated file of the sample set; empty when there is none.
    QByteArray sampleFile(const QString& name) const;
    // The names of the generated files that match a wildcard pattern, sorted.
    QStringList sampleFiles(const QString& pattern) const;

    void add(const QString& name, const QByteArray& bytes) { m_seeds.append({ name, bytes }); }
    // Adds the generated file as a seed under its own name.
    void addSampleFile(const QString& name) { add(name, sampleFile(name)); }

    const QList<QPair<QString, QByteArray>>& seeds() const { return m_seeds; }
    // Writes every seed into the folder, one file each; false on any failure.
    bool writeTo(const QString& folder) const;

private:
    QString m_sampleDir;
    QList<QPair<QString, QByteArray>> m_seeds;
};
