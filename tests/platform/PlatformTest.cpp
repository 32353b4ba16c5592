// The platform stand-ins: resource lookup, the device, the location setting and alerts.
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/DeviceInfo.h"
#include "platform/LocationManager.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(PlatformPathsTest, FindsShippedFilesByNameAndTypeOnly)
{
    QTemporaryDir resources;
    QFile file(resources.filePath(QStringLiteral("s1.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    PlatformPaths& paths = PlatformPaths::instance();
    paths.setResourcesDir(resources.path());
    EXPECT_EQ(paths.pathForResource(QStringLiteral("s1"), QStringLiteral("bin")), file.fileName());
    EXPECT_TRUE(paths.pathForResource(QStringLiteral("s2"), QStringLiteral("bin")).isNull());
    EXPECT_TRUE(paths.pathForResource(QStringLiteral("../s1"), QStringLiteral("bin")).isNull());
    EXPECT_TRUE(paths.pathForResource(QStringLiteral(""), QStringLiteral("bin")).isNull());
    paths.reset();
    EXPECT_TRUE(paths.pathForResource(QStringLiteral("s1"), QStringLiteral("bin")).isNull());
    EXPECT_TRUE(paths.documentsDir().isNull());
}

mode_t modeOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return mode_t(-1);
    return status.st_mode & 0777;
}

TEST(PlatformPathsTest, ADocumentsFolderIsMadeForItsOwnerAlone)
{
    QTemporaryDir root;
    for (const QString& documents : { root.filePath(QStringLiteral("data/brindle")), root.filePath(QStringLiteral("other/")) }) {
        ASSERT_TRUE(PlatformPaths::makeDocumentsDir(documents)) << documents.toStdString();
        EXPECT_EQ(modeOf(documents), mode_t(0700)) << documents.toStdString();
    }

    // A folder that is already there is the user's choice and stays as it is.
    const QString existing = root.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(existing));
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0755), 0);
    EXPECT_TRUE(PlatformPaths::makeDocumentsDir(existing));
    EXPECT_EQ(modeOf(existing), mode_t(0755));

    QFile file(root.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(PlatformPaths::makeDocumentsDir(file.fileName()));
}

TEST(DeviceInfoTest, IdiomsByNameAndTheirScreens)
{
    DeviceInfo& device = DeviceInfo::instance();
    device.reset();
    EXPECT_EQ(device.screenBounds(), QRectF(0, 0, 320, 480));
    EXPECT_TRUE(device.setIdiomByName(QStringLiteral("tablet")));
    EXPECT_EQ(device.screenBounds(), QRectF(0, 0, 768, 1024));
    EXPECT_FALSE(device.setIdiomByName(QStringLiteral("watch")));
    EXPECT_EQ(device.idiom(), DeviceIdiom::Tablet);
    device.reset();
}

TEST(LocationProviderTest, ParsesALatitudeLongitudePair)
{
    const std::optional<Coordinate> esfahan = LocationProvider::parse(QStringLiteral("32.65, 51.67"));
    ASSERT_TRUE(esfahan.has_value());
    EXPECT_DOUBLE_EQ(esfahan->latitude, 32.65);
    EXPECT_DOUBLE_EQ(esfahan->longitude, 51.67);
    for (const char* bad : { "", "32.65", "a,b", "91,0", "0,181", "1,2,3" })
        EXPECT_FALSE(LocationProvider::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

class Recorder : public AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(AlertView*, int index) override { taps.append(index); }
    QList<int> taps;
};

TEST(AlertViewTest, ATapReachesTheDelegateAndTheCallbackThenCloses)
{
    Recorder recorder;
    AlertView alert(QStringLiteral("عنوان"), QStringLiteral("متن"), &recorder, QStringLiteral("خیر"),
                    { QStringLiteral("بله") });
    QList<int> called;
    alert.setOnButton([&called](int index) { called.append(index); });
    alert.showAlert();
    EXPECT_TRUE(alert.isVisible());
    EXPECT_EQ(AlertView::visibleAlerts(), QList<AlertView*> { &alert });
    ASSERT_EQ(alert.numberOfButtons(), 2);
    QTest::mouseClick(alert.buttonAtIndex(1), Qt::LeftButton);
    EXPECT_EQ(recorder.taps, QList<int> { 1 });
    EXPECT_EQ(called, QList<int> { 1 });
    EXPECT_FALSE(alert.isVisible());
}

TEST(AlertViewTest, ADismissalFromCodeTellsNoDelegate)
{
    Recorder recorder;
    AlertView alert(QString(), QStringLiteral("m"), &recorder, QStringLiteral("انصراف"));
    alert.showAlert();
    alert.dismissWithClickedButtonIndex(0, true);
    EXPECT_FALSE(alert.isVisible());
    EXPECT_TRUE(recorder.taps.isEmpty());
}

} // namespace
