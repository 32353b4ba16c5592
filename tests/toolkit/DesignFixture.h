// Shared fixture of the toolkit tests: a temporary resources folder that holds
// the design files (written by the same generator as the sample set), fresh
// profile, style and language managers, and a place to save a picture of every
// piece built, for a person to look at.
#pragma once

#include "gen/DesignFilesGenerator.h"
#include "gen/LanguageTableGenerator.h"

#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

class DesignTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes "<name>.x" (scrambled) into the resources folder.
    void installScrambled(const QString& name, const QString& xml);
    // Writes a file of exactly that name.
    void installPlain(const QString& fileName, const QByteArray& bytes);
    // A language table of two languages (Persian right to left, English).
    void installLanguages(const LanguageTableSource& table);
    // Profiles and styles together: writes both files and drops the managers.
    void installDesign(const QString& profilesXml, const QString& stylesXml);

    // Saves a picture of the widget under the build folder: toolkit-pictures/<name>.png.
    static void savePicture(QWidget* widget, const QString& name);

    QTemporaryDir resources;
    QTemporaryDir documents;
};
