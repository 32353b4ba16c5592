// Where the captcha screen puts its picture and its buttons' captions, measured
// on the drawn pixels: the picture stands in the middle of the screen, each
// caption in the middle of its button.
#include "PortalCommandFixture.h"

#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "portal/CaptchaPageViewController.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPointer>

#include <cstdlib>
#include <optional>

namespace {

// A picture as the server sends it: Base64 of a PNG.
QString capturedPicture()
{
    QImage picture(222, 111, QImage::Format_RGB32);
    picture.fill(QColor(0xE0, 0xE0, 0xE0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

struct Band {
    int first;
    int last;
};

// The rows of a drawn button that hold caption ink (light on the button's dark colour).
std::optional<Band> inkRows(const QImage& shot)
{
    std::optional<Band> band;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (qGray(shot.pixel(x, y)) > 200) {
                band = Band { band ? band->first : y, y };
                break;
            }
        }
    }
    return band;
}

} // namespace

class CaptchaLayoutTest : public PortalCommandTest {
protected:
    void SetUp() override
    {
        PortalCommandTest::SetUp();
        screen = new CaptchaPageViewController(capturedPicture(), QStringLiteral("key"), nullptr, host);
        hostView()->addSubview(screen->view());
    }
    void TearDown() override
    {
        delete screen.data();
        PortalCommandTest::TearDown();
    }

    QPointer<CaptchaPageViewController> screen;
};

TEST_F(CaptchaLayoutTest, ThePictureAndTheCaptionsStandInTheMiddle)
{
    const QRect picture = screen->captchaImage()->geometry();
    const int screenWidth = screen->view()->width();
    ASSERT_GT(picture.width(), 0);
    EXPECT_EQ(picture.left(), screenWidth - 1 - picture.right()) << "the picture's margins, left and right";

    for (UIButton* button : { screen->verifyButton(), screen->againButton(), screen->backButton() }) {
        const QImage shot = button->grab().toImage();
        const std::optional<Band> ink = inkRows(shot);
        ASSERT_TRUE(ink) << "a caption without ink";
        const int above = ink->first;
        const int below = shot.height() - 1 - ink->last;
        EXPECT_LE(std::abs(above - below), 4) << "the caption's ink is " << above << " px from the top and "
                                              << below << " px from the bottom of a button " << shot.height() << " tall";
    }
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/web-service-pages");
    QDir().mkpath(folder);
    screen->view()->grab().save(folder + QStringLiteral("/captcha-layout.png"));
}
