/*
 * The shared toolkit fixture. SetUp points the platform paths at two temporary folders and resets
 * the design managers. The install helpers write files into the resources folder and reset
 * whichever managers read those files. TearDown resets the managers again, along with ZeltoUtils
 * and the paths.
 */
#include "DesignFixture.h"

#include "foundation/LanguageManager.h"
#include "foundation/ZeltoUtils.h"
#include "gen/BinaryWriter.h"
#include "platform/PlatformPaths.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/NorvikStyleManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// Called both before and after each test, so no test starts with profile, style or language
// managers left over from another.
void resetDesign()
{
    NorvikProfileManager::resetForTesting();
    NorvikStyleManager::resetForTesting();
    LanguageManager::resetForTesting();
}

} // namespace

void DesignTest::SetUp()
{
    ASSERT_TRUE(resources.isValid());
    ASSERT_TRUE(documents.isValid());
    PlatformPaths::instance().setResourcesDir(resources.path());
    PlatformPaths::instance().setDocumentsDir(documents.path());
    resetDesign();
}

void DesignTest::TearDown()
{
    resetDesign();
    ZeltoUtils::resetForTesting();
    PlatformPaths::instance().reset();
}

void DesignTest::installScrambled(const QString& name, const QString& xml)
{
    // The ".x" suffix is added here; buildDesignFile turns the XML into the bytes that are
    // written.
    installPlain(name + QStringLiteral(".x"), buildDesignFile(xml));
}

void DesignTest::installPlain(const QString& fileName, const QByteArray& bytes)
{
    QFile file(resources.filePath(fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void DesignTest::installLanguages(const LanguageTableSource& table)
{
    installPlain(QStringLiteral("L.bin"), buildLanguageTable(table));
    // The reset comes after the write, so the manager's next load reads the table just written.
    LanguageManager::resetForTesting();
}

void DesignTest::installDesign(const QString& profilesXml, const QString& stylesXml)
{
    installScrambled(QStringLiteral("profiletest"), profilesXml);
    installScrambled(QStringLiteral("styletest"), stylesXml);
    // Both files are written before the managers are reset, so no manager sees only one of the
    // pair.
    resetDesign();
}

void DesignTest::savePicture(QWidget* widget, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/toolkit-pictures");
    QDir().mkpath(folder);
    widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
