// Pictures are decoded by their bytes: whatever name they came under, each
// kind the app meets decodes to the picture that was written, a kind the
// first bytes do not tell still decodes, and bytes that are no picture give
// nothing.
#include "platform/ImageDecoder.h"
#include "support/ExifJpeg.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

QImage sample()
{
    // Green on the left half, red on the right: halves as wide as a lossy
    // format's colour blocks.
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 60));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixelColor(x, y, QColor(10, 200, 40));
    return image;
}

QByteArray encoded(const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(sample().save(&buffer, format)) << format;
    return bytes;
}

} // namespace

TEST(ImageDecoderTest, DecodesEachKindByItsBytes)
{
    const struct {
        const char* written;
        const char* told;
    } cases[] = { { "PNG", "png" }, { "JPEG", "jpeg" }, { "BMP", "bmp" }, { "WEBP", "webp" }, { "TIFF", nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const QByteArray bytes = encoded(c.written);
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_STREQ(ImageDecoder::formatOf(bytes), c.told);
        const QImage image = ImageDecoder::fromData(bytes);
        ASSERT_EQ(image.size(), QSize(16, 8));
        // JPEG and WebP are lossy: near the colours written is enough.
        const QColor corner = image.pixelColor(1, 1);
        const QColor body = image.pixelColor(14, 6);
        EXPECT_NEAR(corner.green(), 200, 40);
        EXPECT_NEAR(body.red(), 200, 40);
        EXPECT_NEAR(body.green(), 30, 40);
    }
}

TEST(ImageDecoderTest, BytesThatAreNoPictureGiveNothing)
{
    for (const QByteArray& bytes : { QByteArray(), QByteArray("not a picture"),
             QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, 'x'), QByteArray("BM") + QByteArray(10, '\0') }) {
        SCOPED_TRACE(bytes.left(12).toStdString());
        EXPECT_TRUE(ImageDecoder::fromData(bytes).isNull());
    }
    EXPECT_TRUE(ImageDecoder::fromFile(QStringLiteral("/nonexistent/picture.png")).isNull());
}

// A phone's portrait photo is stored sideways with an EXIF orientation; it
// comes upright from bytes and from a file alike, and a photo stored upright
// (Orientation 1) stays as it is.
TEST(ImageDecoderTest, APhotoComesUprightByItsExifOrientation)
{
    const QByteArray photo = ExifJpeg::sidewaysPhoto();
    EXPECT_TRUE(ExifJpeg::isUprightPhoto(ImageDecoder::fromData(photo)));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("photo.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(photo);
    file.close();
    EXPECT_TRUE(ExifJpeg::isUprightPhoto(ImageDecoder::fromFile(file.fileName())));

    QImage upright(16, 32, QImage::Format_RGB32);
    upright.fill(ExifJpeg::kLower);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            upright.setPixelColor(x, y, ExifJpeg::kUpper);
    EXPECT_TRUE(ExifJpeg::isUprightPhoto(ImageDecoder::fromData(ExifJpeg::withOrientation(upright, 1))));
}
