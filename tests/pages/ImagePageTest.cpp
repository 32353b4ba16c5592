// The image page: where its picture comes from, the fit that keeps the
// picture whole, and zooming, which only a page marked multiTouch allows.
#include "PageFixture.h"

#include "pages/AspectFitImageView.h"
#include "pages/NorvikImagePage.h"
#include "platform/UIScrollView.h"

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

namespace {

// Declares the two globals the image page reads, an image `$photo` and a string `$name`, and shows
// page `i` in state 0 with no other actions.
QString workflow()
{
    return QStringLiteral("<workflow><globalVars><v name='$photo' type='image'/><v name='$name' type='string'/></globalVars>"
                          "<workflowActions><showPage stateId='0' pageId='i'/></workflowActions></workflow>");
}

// With an empty commands list there is no toolbar, so the picture's frame is the whole 320 x 430
// content area that the size checks below expect.
QString pages(const QString& attributes)
{
    // No commands: the toolbar leaves and the content area is 320 x 430.
    return QStringLiteral("<pages><imagePage id='i' caption='نقشه' %1><generic><commands/></generic></imagePage></pages>")
        .arg(attributes);
}

// A pinch that scales by (1 + value), at a point of the view.
void pinch(QWidget* view, double value, QPointF at = QPointF(10, 10))
{
    // The event is placed at `at` in the view's own coordinates and at its mapped global point, as
    // a two-finger zoom gesture carrying `value` as its scale step.
    QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at,
        view->mapToGlobal(at), value, QPointF(), 1);
    // `sendEvent` delivers the event synchronously, so each zoom assertion can read the new scale
    // right after `pinch` returns.
    QCoreApplication::sendEvent(view, &event);
}

} // namespace

// Two resources are installed before every test: a wide map that is 640 x 100 and a tall dot that
// is 10 x 20, so each fit case has a known aspect ratio.
class ImagePageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        installImage(QStringLiteral("map.png"), solidImage(QSize(640, 100), QColor(0x44, 0x77, 0xAA)));
        installImage(QStringLiteral("dot.png"), solidImage(QSize(10, 20), QColor(0xAA, 0x44, 0x44)));
    }
    // The globals are set after `load` and before `runState`, so the page sees `$photo` and
    // `$name` when it is built; `$name` always names the dot resource.
    NorvikImagePage* show(const QString& attributes, const QImage& photo = QImage())
    {
        load(workflow(), pages(attributes));
        globals()->getVariable(QStringLiteral("$photo"))->setImageValue(photo);
        globals()->getVariable(QStringLiteral("$name"))->setStringValue(QStringLiteral("dot.png"));
        engine().runState(0, nullptr);
        auto* page = frontPageAs<NorvikImagePage>();
        EXPECT_TRUE(page) << attributes.toStdString();
        return page;
    }
};

TEST_F(ImagePageTest, ThePictureComesFromTheImageVariableElseFromTheNamedResource)
{
    struct Case {
        const char* what;
        QString attributes;
        QSize expected; // invalid: no picture
    };
    // An invalid expected size stands for a page with no picture; every case gets a 7 x 7 green
    // `$photo`, so that size shows when the variable won.
    const Case cases[] = {
        { "an image variable", "image='$photo' path='map.png'", QSize(7, 7) },
        { "an empty image attribute falls back to the path", "image='' path='map.png'", QSize(640, 100) },
        { "the path's last part names the resource; carets are dropped", "path='maps/old/^m^ap.png'", QSize(640, 100) },
        { "the path is read through the holder", "path='$name'", QSize(10, 20) },
        { "an image text that is no variable reference", "image='map.png'", QSize() },
        { "an image variable that is not there", "image='$nobody' path='map.png'", QSize() },
        { "a path that names no resource", "path='nothing.png'", QSize() },
        { "neither attribute", "", QSize() },
    };
    for (const Case& c : cases) {
        NorvikImagePage* page = show(c.attributes, solidImage(QSize(7, 7), Qt::green));
        ASSERT_TRUE(page);
        // A null image is compared as `QSize()`, which is why the no-picture cases use an invalid
        // size.
        EXPECT_EQ(page->getImage().isNull() ? QSize() : page->getImage().size(), c.expected) << c.what;
        ASSERT_TRUE(page->viewForZoomingInScrollView()) << c.what;
        // The zoom view is present even with no picture, and it must hold the same image that the
        // page reports.
        EXPECT_EQ(page->viewForZoomingInScrollView()->image().size(), page->getImage().size()) << c.what;
    }
}

TEST_F(ImagePageTest, ThePictureFillsThePageWholeWithItsProportions)
{
    NorvikImagePage* page = show(QStringLiteral("path='map.png'"));
    ASSERT_TRUE(page);
    AspectFitImageView* view = page->viewForZoomingInScrollView();
    EXPECT_EQ(view->frame(), QRectF(0, 0, 320, 430));
    EXPECT_EQ(page->scvMain()->contentSize(), QSizeF(320, 430));
    // For the map, the scale is min(320/640, 430/100) = 0.5, which gives 320 x 50; that is centred
    // at y = (430 - 50) / 2 = 190.
    EXPECT_EQ(view->imageRect(), QRectF(0, 190, 320, 50)); // 640 x 100 shrunk by half, centred
    savePicture(QStringLiteral("image-page"));

    page = show(QStringLiteral("path='dot.png'"));
    ASSERT_TRUE(page);
    // For the dot, the scale is min(320/10, 430/20) = 21.5, which gives 215 x 430; that is centred
    // at x = (320 - 215) / 2 = 52.5.
    EXPECT_EQ(page->viewForZoomingInScrollView()->imageRect(), QRectF(52.5, 0, 215, 430)); // 10 x 20 enlarged
}

TEST_F(ImagePageTest, OnlyAPageMarkedMultiTouchZoomsUpToFourTimes)
{
    struct Case {
        const char* marking;
        bool zooms;
    };
    // Only 1 and true in any letter case switch zooming on; yes, 0, empty and an absent attribute
    // all leave it off.
    const Case cases[] = { { "multiTouch='1'", true }, { "multiTouch='true'", true }, { "multiTouch='TrUe'", true },
        { "multiTouch='yes'", false }, { "multiTouch='0'", false }, { "multiTouch=''", false }, { "", false } };
    for (const Case& c : cases) {
        NorvikImagePage* page = show(QStringLiteral("path='map.png' ") + c.marking);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->multiTouch(), c.zooms) << c.marking;
        EXPECT_EQ(page->minimumZoomScale(), 1.0) << c.marking;
        EXPECT_EQ(page->maximumZoomScale(), c.zooms ? 4.0 : 1.0) << c.marking;

        AspectFitImageView* view = page->viewForZoomingInScrollView();
        // A pinch of 1.0 doubles the scale from 1 to 2 when zooming is allowed; the view frame and
        // the content size grow with it.
        pinch(view, 1.0);
        EXPECT_EQ(page->zoomScale(), c.zooms ? 2.0 : 1.0) << c.marking;
        EXPECT_EQ(view->frame().size(), QSizeF(320, 430) * page->zoomScale()) << c.marking;
        EXPECT_EQ(page->scvMain()->contentSize(), view->frame().size()) << c.marking;
        // Sent to the scroll view rather than the image view, this pinch would take 2 to 12, so
        // the result shows the clamp at the maximum of 4.
        pinch(page->scvMain(), 5.0);
        EXPECT_EQ(page->zoomScale(), c.zooms ? 4.0 : 1.0) << c.marking;
        // This pinch would take 4 to 0.4, so the result shows the clamp at the minimum of 1.
        pinch(view, -0.9);
        EXPECT_EQ(page->zoomScale(), 1.0) << c.marking;
    }
}

TEST_F(ImagePageTest, ZoomKeepsThePointUnderTheFingersAndCtrlWheelZoomsToo)
{
    NorvikImagePage* page = show(QStringLiteral("path='map.png' multiTouch='true'"));
    ASSERT_TRUE(page);
    AspectFitImageView* view = page->viewForZoomingInScrollView();
    pinch(view, 1.0, QPointF(100, 200));
    // After doubling at (100, 200), that content point lands at (200, 400), so an offset of (100,
    // 200) keeps it under the fingers.
    EXPECT_EQ(page->scvMain()->contentOffset(), QPointF(100, 200));

    // A Ctrl plus wheel notch of -120 zooms out one step, dividing the scale by 1.25: here 2.0
    // becomes 1.6.
    QWheelEvent wheel(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.0 / 1.25);
    savePicture(QStringLiteral("image-page-zoomed"));
}

TEST_F(ImagePageTest, ToolbarCommandsReachTheWorkflow)
{
    load(QStringLiteral("<workflow><globalVars><v name='$log' type='string'/></globalVars><workflowActions>"
                        "<showPage stateId='0' pageId='i'><onCommands><c id='2'><doCommand><set variable='$log' value='next'/>"
                        "</doCommand></c></onCommands></showPage></workflowActions></workflow>"),
        QStringLiteral("<pages><imagePage id='i' caption='نقشه' path='map.png'><generic><commands>"
                       "<c id='2' caption='بعدی'/></commands></generic></imagePage></pages>"));
    engine().runState(0, nullptr);
    auto* page = frontPageAs<NorvikImagePage>();
    ASSERT_TRUE(page);
    // With a toolbar the picture fills the content area above it.
    EXPECT_EQ(page->viewForZoomingInScrollView()->frame(), QRectF(0, 0, 320, 386));
    // Tapping command 2 runs the workflow's handler for that id, which writes next into `$log`.
    ASSERT_TRUE(tapToolbar(page, 2));
    EXPECT_EQ(globalText(QStringLiteral("$log")), QStringLiteral("next"));
}
