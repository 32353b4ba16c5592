// The toolbox's conversions, paths, device answers and shared state.
#include "foundation/ZeltoUtils.h"
#include "platform/DeviceInfo.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(ZeltoUtilsTest, TextToIntegerNeverRaises)
{
    const struct {
        QString text;
        int32_t defaultValue;
        int32_t result;
    } cases[] = {
        { QString(), 5, 5 },
        { QStringLiteral(""), 5, 5 },
        { QStringLiteral("abc"), 5, 0 },
        { QStringLiteral("12"), 5, 12 },
        { QStringLiteral("-12"), 5, -12 },
        { QStringLiteral("1,234"), 0, 1234 },
        { QStringLiteral("12.9"), 0, 12 },
        { QStringLiteral(" 7 "), 0, 7 },
        { QStringLiteral("12abc"), 5, 0 },
        { QStringLiteral("99999999999"), 0, std::numeric_limits<int32_t>::max() },
        { QStringLiteral("۱۲"), 5, 12 },          // Persian digits
        { QStringLiteral("٣٤"), 5, 34 },          // Arabic-Indic digits
        { QStringLiteral("-۱,۲۳۴"), 0, -1234 },
        { QStringLiteral("۱۲abc"), 5, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZeltoUtils::toInt32(c.text, c.defaultValue), c.result) << c.text.toStdString();
        EXPECT_EQ(ZeltoUtils::toInt64(c.text, c.defaultValue), c.result) << c.text.toStdString();
    }
    EXPECT_EQ(ZeltoUtils::toInt32(QString()), -1);
    EXPECT_EQ(ZeltoUtils::toInt64(QStringLiteral("")), -1);
}

TEST(ZeltoUtilsTest, TextToDoubleAndBoolean)
{
    EXPECT_DOUBLE_EQ(ZeltoUtils::toDouble(QString()), 0.0);
    EXPECT_DOUBLE_EQ(ZeltoUtils::toDouble(QStringLiteral("2.5")), 2.5);
    EXPECT_DOUBLE_EQ(ZeltoUtils::toDouble(QStringLiteral("x")), 0.0);
    EXPECT_DOUBLE_EQ(ZeltoUtils::toDouble(QStringLiteral("۲.۵")), 2.5);
    EXPECT_DOUBLE_EQ(ZeltoUtils::toDouble(QStringLiteral("٠.٧٥")), 0.75);

    const struct {
        QString text;
        bool result;
    } cases[] = {
        { QString(), false }, { QStringLiteral(""), false }, { QStringLiteral("FALSE"), false },
        { QStringLiteral("0"), false }, { QStringLiteral("1"), true }, { QStringLiteral("True"), true },
        { QStringLiteral("yes"), false }, { QStringLiteral("2"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZeltoUtils::toBoolean(c.text), c.result) << c.text.toStdString();
}

TEST(ZeltoUtilsTest, NumbersColoursAndBase64)
{
    EXPECT_EQ(ZeltoUtils::intToString(-12), QStringLiteral("-12"));
    EXPECT_EQ(ZeltoUtils::doubleToString(2.0), QStringLiteral("2"));
    EXPECT_EQ(ZeltoUtils::doubleToString(1.5), QStringLiteral("1.5"));

    const QColor colour = ZeltoUtils::UIColorFromRGB(0xFF8000);
    EXPECT_FLOAT_EQ(colour.redF(), 1.0f);
    EXPECT_NEAR(colour.greenF(), 128.0 / 255.0, 1e-4);
    EXPECT_FLOAT_EQ(colour.blueF(), 0.0f);
    EXPECT_FLOAT_EQ(colour.alphaF(), 1.0f);
    EXPECT_EQ(ZeltoUtils::UIColorFromRGB(int(0x7AFF8000)), colour);

    EXPECT_EQ(ZeltoUtils::dataFromBase64EncodedString(QStringLiteral("QUI=")), QByteArray("AB"));
    EXPECT_TRUE(ZeltoUtils::dataFromBase64EncodedString(QStringLiteral("")).isNull());
    EXPECT_TRUE(ZeltoUtils::dataFromBase64EncodedString(QStringLiteral("Q$I=")).isNull());
    // Wrapped as MIME and servers send it: the breaks and blanks carry nothing.
    EXPECT_EQ(ZeltoUtils::dataFromBase64EncodedString(QStringLiteral("QUJD\r\nREVG\nR0g=\n")), QByteArray("ABCDEFGH"));
    EXPECT_EQ(ZeltoUtils::dataFromBase64EncodedString(QStringLiteral(" QUJD REVG\tR0g= ")), QByteArray("ABCDEFGH"));
    EXPECT_TRUE(ZeltoUtils::dataFromBase64EncodedString(QStringLiteral(" \n ")).isNull());
}

TEST(ZeltoUtilsTest, FileNamesAndUrlPaths)
{
    EXPECT_EQ(ZeltoUtils::getFileName(QStringLiteral("a/b/c.png")), QStringLiteral("c.png"));
    EXPECT_EQ(ZeltoUtils::getFileName(QStringLiteral("^c.png")), QStringLiteral("c.png"));
    EXPECT_EQ(ZeltoUtils::getUrlPath(QStringLiteral("a/b/c.png")), QStringLiteral("a/b"));
    EXPECT_EQ(ZeltoUtils::getUrlPath(QStringLiteral("http://h/^x/list.aspx")), QStringLiteral("http://h/x"));
    EXPECT_EQ(ZeltoUtils::getUrlPath(QStringLiteral("noslash")), QStringLiteral(""));
}

class ZeltoUtilsFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformPaths::instance().setResourcesDir(m_resources.path());
        PlatformPaths::instance().setDocumentsDir(m_documents.path());
        for (const char* name : { "p12.x", "w3.x", "report.xml.x", "L.bin" }) {
            QFile file(m_resources.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { PlatformPaths::instance().reset(); }

    QTemporaryDir m_resources;
    QTemporaryDir m_documents;
};

TEST_F(ZeltoUtilsFoldersTest, FixPathNamesAShippedResourceOfTypeX)
{
    const struct {
        const char* path;
        const char* resource; // null: no such resource
    } cases[] = {
        { "^/p12.x", "p12.x" },
        { "p12", "p12.x" },
        { "^/folder/w3.x", "w3.x" },
        { "report.xml", "report.xml.x" }, // only a trailing ".x" goes
        { "missing.x", nullptr },
        { "L", nullptr },
        { "..", nullptr },
    };
    for (const auto& c : cases) {
        const QString found = ZeltoUtils::fixPath(QString::fromUtf8(c.path));
        if (c.resource)
            EXPECT_EQ(found, m_resources.filePath(QString::fromUtf8(c.resource))) << c.path;
        else
            EXPECT_TRUE(found.isNull()) << c.path;
    }
}

TEST_F(ZeltoUtilsFoldersTest, StorageFoldersAreMadeWithoutParents)
{
    const QString documents = m_documents.path();
    EXPECT_EQ(ZeltoUtils::getDataStorageDefaultPath(ZeltoUtils::getDowloadsPath()), documents + "/Downloads/");
    EXPECT_TRUE(QDir(documents + "/Downloads").exists());
    EXPECT_EQ(ZeltoUtils::getDataStorageDefaultPath(QString()), documents + "/");
    EXPECT_EQ(ZeltoUtils::getDataStorageDefaultPath(QStringLiteral("a/b")), documents + "/a/b/");
    EXPECT_FALSE(QDir(documents + "/a").exists());

    PlatformPaths::instance().setDocumentsDir(QString());
    EXPECT_TRUE(ZeltoUtils::getDataStorageDefaultPath(QStringLiteral("x")).isNull());
}

TEST_F(ZeltoUtilsFoldersTest, DownloadNamesStayInsideTheDownloadsFolder)
{
    const QString downloads = m_documents.path() + "/Downloads/";
    EXPECT_EQ(ZeltoUtils::getDownloadsFilePath(QStringLiteral("!song.mp3")), downloads + "song.mp3");
    EXPECT_EQ(ZeltoUtils::getDownloadsFilePath(QStringLiteral("نامه.txt")), downloads + "نامه.txt");
    for (const char* refused : { "!../x", "!a/b", "!a\\b", "!..", "!", "", "!." })
        EXPECT_TRUE(ZeltoUtils::getDownloadsFilePath(QString::fromUtf8(refused)).isNull()) << refused;
}

TEST(ZeltoUtilsDeviceTest, ScalesAndScreenFollowTheDevice)
{
    DeviceInfo& device = DeviceInfo::instance();
    device.reset();
    EXPECT_FALSE(ZeltoUtils::isIpad());
    EXPECT_FLOAT_EQ(ZeltoUtils::ipadScale(), 1.0f);
    EXPECT_EQ(ZeltoUtils::getScreenSize(), QRectF(0, 0, 320, 480));

    const struct {
        DeviceOrientation orientation;
        QSizeF size;
    } cases[] = {
        { DeviceOrientation::Unknown, { 320, 480 } }, { DeviceOrientation::Portrait, { 320, 480 } },
        { DeviceOrientation::PortraitUpsideDown, { 320, 480 } }, { DeviceOrientation::LandscapeLeft, { 480, 320 } },
        { DeviceOrientation::LandscapeRight, { 480, 320 } }, { DeviceOrientation::FaceUp, { 320, 480 } },
        { DeviceOrientation::FaceDown, { 320, 480 } },
    };
    for (const auto& c : cases) {
        device.setOrientation(c.orientation);
        EXPECT_EQ(ZeltoUtils::getDynamicScreenSize().size(), c.size) << int(c.orientation);
    }

    device.setIdiom(DeviceIdiom::Tablet);
    EXPECT_TRUE(ZeltoUtils::isIpad());
    EXPECT_FLOAT_EQ(ZeltoUtils::ipadScale(), 2.25f);
    EXPECT_FLOAT_EQ(ZeltoUtils::ipadFontScale(), 1.25f);
    EXPECT_EQ(ZeltoUtils::getPhoneScale(), 2);
    device.setOrientation(DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(ZeltoUtils::getDynamicScreenSize().size(), QSizeF(1024, 768));

    EXPECT_TRUE(ZeltoUtils::isIOS7());
    device.setSystemVersion(QStringLiteral("6.1.3"));
    EXPECT_FALSE(ZeltoUtils::isIOS7());
    device.setSystemVersion(QStringLiteral("7.0.4"));
    EXPECT_TRUE(ZeltoUtils::isIOS7());
    device.reset();
}

TEST(ZeltoUtilsStateTest, SharedStateStartsEmptyAndKeepsTheLastValue)
{
    ZeltoUtils::resetForTesting();
    EXPECT_TRUE(ZeltoUtils::getCurrentPageCaption().isNull());
    EXPECT_TRUE(ZeltoUtils::getSelectedImage().isNull());
    ZeltoUtils::setCurrentPageCaption(QStringLiteral("اخبار"));
    EXPECT_EQ(ZeltoUtils::getCurrentPageCaption(), QStringLiteral("اخبار"));

    auto kept = std::make_shared<int>(7);
    std::weak_ptr<int> watch = kept;
    ZeltoUtils::addGarbage(kept);
    kept.reset();
    EXPECT_FALSE(watch.expired());
    ZeltoUtils::resetForTesting();
}

} // namespace
