// The platform stand-ins: resource lookup, the device, the location setting, alerts and the window.
#include "platform/AlertView.h"
#include "platform/AlertViewDelegate.h"
#include "platform/DeviceInfo.h"
#include "platform/LocationManager.h"
#include "platform/PageHostWindow.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "support/AmpersandTitles.h"
#include "support/Waits.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyleHints>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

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

// On the phone an alert is part of the screen: it is drawn inside the app's
// window over a dimmed screen that takes the touches, its box in the middle,
// in the app's font; one shown before the window waits in it and appears with it.
TEST(AlertViewTest, IsDrawnInsideTheAppsWindowInTheAppsFont)
{
    for (const bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "window shown first" : "alert shown first");
        PageHostWindow window(QSize(320, 480));
        auto* button = new QPushButton(QStringLiteral("زیر"), window.contentView());
        button->setGeometry(100, 40, 120, 40);
        int pressedBelow = 0;
        QObject::connect(button, &QPushButton::clicked, [&pressedBelow] { ++pressedBelow; });
        if (windowFirst)
            window.show();
        auto* alert = new AlertView(QStringLiteral("هشدار"), QStringLiteral("فهرست سرویس‌ها خراب است."), nullptr,
                                    QStringLiteral("تایید"));
        alert->setDeleteOnDismiss(true);
        alert->showAlert();
        if (!windowFirst)
            window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kComesWithinMs));
        EXPECT_TRUE(alert->isVisible());
        EXPECT_FALSE(alert->isWindow());
        EXPECT_EQ(alert->window(), &window);
        EXPECT_EQ(alert->geometry(), window.rect());
        EXPECT_EQ(alert->box()->geometry().center(), window.rect().center());
        // The dimmed screen takes the touch meant for the button beneath.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(160, 60));
        EXPECT_EQ(window.childAt(button->geometry().center()), alert);
        EXPECT_EQ(pressedBelow, 0);
        EXPECT_EQ(QFontInfo(alert->buttonAtIndex(0)->font()).family(), PersianFonts::substituteFamily());
        QTest::mouseClick(alert->buttonAtIndex(0), Qt::LeftButton);
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The app font draws every digit Persian, as a Persian reader expects in
// prose; a file path or a web address in a shown text keeps its own
// characters. Its Latin digits are drawn unlike the Persian digits that the
// app font alone would make of them: the ink of the text differs from that of
// the same text written with Persian digits, where in prose it does not.
TEST(TextViewTest, PathsAndAddressesKeepTheirOwnDigits)
{
    ASSERT_TRUE(PersianFonts::hasApplicationFont());
    // The darkness of the text as drawn.
    const auto ink = [](const QString& text) {
        UITextView view;
        view.setTextFont(PersianFonts::byekan(15));
        view.setFrame(QRectF(0, 0, 300, 80));
        view.setText(text);
        EXPECT_GT(view.sizeThatFits(QSizeF(300, 0)).height(), 15);
        QImage image(view.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        view.render(&image);
        double sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        }
        return sum;
    };
    const struct {
        const char* name;
        QString latin;
        QString persian;
        bool kept;
    } cases[] = {
        { "a path after a direction mark", QStringLiteral("ذخیره شد:\n\u202A/home/nc4-docs1/1402/0615.txt\u202C"),
            QStringLiteral("ذخیره شد:\n\u202A/home/nc۴-docs۱/۱۴۰۲/۰۶۱۵.txt\u202C"), true },
        { "a web address", QStringLiteral("نشانی http://127.0.0.1:8734/a"), QStringLiteral("نشانی http://۱۲۷.۰.۰.۱:۸۷۳۴/a"), true },
        { "a number in prose", QStringLiteral("ساعت 4 تا 22"), QStringLiteral("ساعت ۴ تا ۲۲"), false },
        { "a date", QStringLiteral("تاریخ 1390/05/07"), QStringLiteral("تاریخ ۱۳۹۰/۰۵/۰۷"), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double latin = ink(c.latin);
        const double persian = ink(c.persian);
        ASSERT_GT(persian, 0);
        EXPECT_EQ(std::abs(latin - persian) / persian > 0.05, c.kept) << latin << " against " << persian;
    }
}

// The box is as tall as its text: a message of two lines or more shows whole.
// A message taller than the window keeps the box inside the window with its
// button in sight, and the text scrolls to its last line.
TEST(AlertViewTest, GrowsToItsTextUpToTheWindowAndScrollsBeyond)
{
    PageHostWindow window(QSize(320, 480));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kComesWithinMs));
    const QString sentence = QStringLiteral("در پاسخ واردشده شماره تلفن همراه پیدا نشد. لطفا متن کامل پیامک پاسخ را وارد نمایید.");
    struct Case {
        const char* name;
        int sentences;
        bool scrolls;
    };
    for (const Case& c : { Case { "two lines", 1, false }, Case { "more than the window holds", 14, true } }) {
        SCOPED_TRACE(c.name);
        AlertView alert(QStringLiteral("هشدار"), QStringList(c.sentences, sentence).join(QLatin1Char('\n')), nullptr,
                        QStringLiteral("تایید"));
        alert.showAlert();
        ASSERT_TRUE(alert.isVisible());
        const auto labels = alert.box()->findChildren<QLabel*>();
        const auto message = std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == alert.message(); });
        ASSERT_NE(message, labels.end());
        EXPECT_GT((*message)->heightForWidth((*message)->width()), QFontMetrics((*message)->font()).height() * 3 / 2);
        EXPECT_GE((*message)->height(), (*message)->heightForWidth((*message)->width()));
        const QRect box(alert.box()->mapTo(&window, QPoint(0, 0)), alert.box()->size());
        EXPECT_TRUE(window.rect().contains(box)) << box.y() << " " << box.height();
        QPushButton* button = alert.buttonAtIndex(0);
        EXPECT_TRUE(box.contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size())));
        EXPECT_EQ(window.childAt(button->mapTo(&window, button->rect().center())), button);

        UIScrollView* text = alert.textView();
        // Everything below the message's end is the box's margin, accessory or buttons: none of the text is cut.
        const QRect textOnWindow(text->mapTo(&window, QPoint(0, 0)), text->size());
        EXPECT_TRUE(box.contains(textOnWindow));
        EXPECT_EQ(text->canScroll(Qt::Vertical), c.scrolls);
        if (!c.scrolls) {
            EXPECT_EQ(text->height(), int(text->contentSize().height()));
            continue;
        }
        EXPECT_GT(box.height(), window.height() * 3 / 4) << "the box grows as far as the window lets it";
        for (int turn = 0; turn < 100 && text->contentOffset().y() + text->height() < text->contentSize().height(); ++turn) {
            QWheelEvent wheel(QPointF(10, 10), QPointF(text->mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -120),
                Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(text, &wheel);
        }
        EXPECT_EQ(text->contentOffset().y() + text->height(), text->contentSize().height()) << "the last line comes into sight";
    }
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

// One box is seen at a time: a box shown over another is the only one drawn,
// over a screen dimmed once, and the one beneath comes back as it goes,
// whichever way it goes, with the keyboard the box above had: no key meant
// for the box that went reaches a button of the screen under the boxes. A
// box of a moment of its own beneath waits again before it takes it.
TEST(AlertViewTest, OneBoxIsSeenAtATime)
{
    PageHostWindow window(QSize(320, 480));
    auto* ground = new QWidget(window.contentView());
    ground->setGeometry(window.contentView()->rect());
    ground->setStyleSheet(QStringLiteral("background: white;"));
    auto* groundButton = new QPushButton(QStringLiteral("زمینه"), ground);
    groundButton->setGeometry(10, 400, 100, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kComesWithinMs));
    const QPoint corner(5, 5);
    AlertView below(QStringLiteral("زیرین"), QString(), nullptr, QStringLiteral("انصراف"));
    below.showAlert();
    const QRgb dimmedOnce = window.grab().toImage().pixel(corner);
    ASSERT_NE(dimmedOnce, qRgb(255, 255, 255));
    for (const bool byCode : { false, true }) {
        SCOPED_TRACE(byCode ? "closed from code" : "closed by its button");
        auto* above = new AlertView(QStringLiteral("رویی"), QStringLiteral("یک پیام بلندتر که جعبه را بلندتر می‌کند."), nullptr,
            QStringLiteral("تایید"));
        above->setDeleteOnDismiss(true);
        above->showAlert();
        EXPECT_EQ(AlertView::visibleAlerts(), (QList<AlertView*> { &below, above }));
        EXPECT_FALSE(below.box()->isVisible());
        EXPECT_TRUE(above->box()->isVisible());
        EXPECT_EQ(window.grab().toImage().pixel(corner), dimmedOnce);
        if (byCode)
            above->dismissWithClickedButtonIndex(0, false);
        else
            QTest::mouseClick(above->buttonAtIndex(0), Qt::LeftButton);
        EXPECT_TRUE(below.box()->isVisible());
        EXPECT_EQ(window.grab().toImage().pixel(corner), dimmedOnce);
        EXPECT_EQ(QApplication::focusWidget(), below.buttonAtIndex(0));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    AlertView notice(QStringLiteral("آگاهی"), QString(), nullptr, QStringLiteral("انصراف"));
    notice.setUnbidden(true);
    notice.showAlert();
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.isAncestorOf(QApplication::focusWidget()); }, kComesWithinMs));
    auto* above = new AlertView(QStringLiteral("رویی"), QString(), nullptr, QStringLiteral("تایید"));
    above->setDeleteOnDismiss(true);
    above->showAlert();
    QTest::mouseClick(above->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == notice.buttonAtIndex(0); }, kComesWithinMs));
    notice.dismissWithClickedButtonIndex(0, false);
    // A box deleted while up gives the screen back to the one beneath too,
    // and the keyboard with it.
    auto* gone = new AlertView(QStringLiteral("رفتنی"), QString(), nullptr, QStringLiteral("تایید"));
    gone->showAlert();
    EXPECT_FALSE(below.box()->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), gone->buttonAtIndex(0));
    delete gone;
    EXPECT_TRUE(below.box()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), below.buttonAtIndex(0));
    below.dismissWithClickedButtonIndex(0, false);
}

// An alert that took the keyboard from the field the user typed "ab" in
// gives it back as it goes, however it goes: to that field, not to the next
// in the window's Tab chain, and without selecting its text, so the next key
// adds to it. Where a page has come over the field meanwhile, it goes to
// nobody rather than to a field out of sight.
TEST(AlertViewTest, TheKeyboardGoesBackToTheFieldAsTheUserLeftIt)
{
    PageHostWindow window(QSize(320, 480));
    auto* first = new QLineEdit(window.contentView());
    first->setGeometry(10, 360, 300, 30);
    auto* typedIn = new QLineEdit(window.contentView());
    typedIn->setGeometry(10, 400, 300, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kComesWithinMs));
    const auto clickOn = [&window](QWidget* widget) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&window, widget->rect().center()));
    };
    enum class Ending { Click, Return, Escape, FromCode, Deleted, DeletedOverANewPage };
    const struct {
        const char* name;
        Ending ending;
    } cases[] = {
        { "its button clicked", Ending::Click },
        { "Return", Ending::Return },
        { "Escape", Ending::Escape },
        { "dismissed from code", Ending::FromCode },
        { "deleted while up", Ending::Deleted },
        { "deleted once a page came over the field", Ending::DeletedOverANewPage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        typedIn->clear();
        clickOn(typedIn);
        QTest::keyClick(window.windowHandle(), 'a');
        QTest::keyClick(window.windowHandle(), 'b');
        ASSERT_EQ(typedIn->text(), QStringLiteral("ab"));
        QPointer<AlertView> alert = new AlertView(QStringLiteral("پیام"), QString(), nullptr, QStringLiteral("تایید"));
        alert->setDeleteOnDismiss(true);
        alert->showAlert();
        ASSERT_EQ(QApplication::focusWidget(), alert->buttonAtIndex(0));
        std::unique_ptr<QWidget> page;
        switch (c.ending) {
        case Ending::Click:
            clickOn(alert->buttonAtIndex(0));
            break;
        case Ending::Return:
            QTest::keyClick(window.windowHandle(), Qt::Key_Return);
            break;
        case Ending::Escape:
            QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
            break;
        case Ending::FromCode:
            alert->dismissWithClickedButtonIndex(0, false);
            break;
        case Ending::DeletedOverANewPage:
            page = std::make_unique<QWidget>(window.contentView());
            page->setGeometry(window.contentView()->rect());
            page->show();
            page->raise();
            alert->raise();
            [[fallthrough]];
        case Ending::Deleted:
            delete alert.data();
            break;
        }
        ASSERT_TRUE(!alert || alert->isHidden());
        if (page) {
            EXPECT_EQ(QApplication::focusWidget(), nullptr);
            continue;
        }
        EXPECT_EQ(QApplication::focusWidget(), typedIn);
        EXPECT_FALSE(typedIn->hasSelectedText());
        QTest::keyClick(window.windowHandle(), 'e');
        EXPECT_EQ(typedIn->text(), QStringLiteral("abe"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The user turned from the field they typed "ab" in to a box, whose work
// then ends with a message of its own over it, and the box goes: the
// keyboard goes to no field meanwhile (none has its text selected or takes
// the keys meant for the box), the message takes it once it has stood in
// sight, and gives it back to the field as it goes.
TEST(AlertViewTest, AMessageOverABoxThatHadTheKeyboardTakesItOnceItHasWaited)
{
    PageHostWindow window(QSize(320, 480));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kComesWithinMs));
    // The box is made once and shown again: the page made since comes after
    // it in the window's Tab chain.
    AlertView box(QStringLiteral("لطفا صبر نمایید..."), QString(), nullptr, QStringLiteral("انصراف"));
    box.showAlert();
    box.dismissWithClickedButtonIndex(0, false);
    auto* first = new QLineEdit(window.contentView());
    first->setGeometry(10, 360, 300, 30);
    auto* typedIn = new QLineEdit(window.contentView());
    typedIn->setGeometry(10, 400, 300, 30);
    first->show();
    typedIn->show();
    typedIn->setFocus();
    QTest::keyClick(window.windowHandle(), 'a');
    QTest::keyClick(window.windowHandle(), 'b');
    ASSERT_EQ(typedIn->text(), QStringLiteral("ab"));
    box.showAlert();
    ASSERT_EQ(QApplication::focusWidget(), box.buttonAtIndex(0));

    AlertView message(QStringLiteral("پیام"), QString(), nullptr, QStringLiteral("تایید"));
    message.setUnbidden(true);
    message.showAlert();
    box.dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(first->text() + typedIn->text(), QStringLiteral("ab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == message.buttonAtIndex(0); }, kComesWithinMs));
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(message.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), typedIn);
    QTest::keyClick(window.windowHandle(), 'e');
    EXPECT_EQ(typedIn->text(), QStringLiteral("abe"));
}

// A key held down as an alert comes and takes the keyboard at once (one
// that answers the resident's own press, their Return on the page): the key's
// repeats that reach its button press nothing, Return and Escape among them.
// Pressed afresh, the key is the alert's.
TEST(AlertViewTest, AKeyHeldDownAsAnAlertComesPressesNoneOfItsButtons)
{
    PageHostWindow window(QSize(320, 480));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kComesWithinMs));
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Escape }) {
        SCOPED_TRACE(key == Qt::Key_Return ? "Return" : "Escape");
        qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, key, {});
        AlertView notice(QStringLiteral("آگاهی"), QString(), nullptr, QStringLiteral("انصراف"));
        notice.showAlert();
        ASSERT_TRUE(notice.isAncestorOf(QApplication::focusWidget()));
        for (int repeat = 0; repeat < 3; ++repeat)
            qt_handleKeyEvent(window.windowHandle(), QEvent::KeyPress, key, {}, QString(), true);
        qt_handleKeyEvent(window.windowHandle(), QEvent::KeyRelease, key, {});
        EXPECT_TRUE(notice.isVisible()) << "a held key pressed the button";
        QTest::keyClick(window.windowHandle(), key);
        EXPECT_FALSE(notice.isVisible());
    }
}

// While a box of a moment of its own waits to be seen, Tab passes over its
// buttons and the keys go on to the field the user types in, Space among
// them: none presses its button. Once it has waited, the keys still go to
// the field, until Tab turns the user to the box rather than to the next
// field beneath it.
TEST(AlertViewTest, ABoxOfItsOwnTakesNoKeyUntilTheUserTurnsToIt)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    PageHostWindow window(QSize(320, 480));
    auto* field = new QLineEdit(window.contentView());
    field->setGeometry(10, 360, 300, 30);
    auto* nextField = new QLineEdit(window.contentView());
    nextField->setGeometry(10, 400, 300, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kComesWithinMs));
    for (const bool waited : { false, true }) {
        SCOPED_TRACE(waited ? "once it has waited" : "while it waits");
        field->clear();
        field->setFocus();
        // However slow this machine, the box has not stood in sight long enough.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(waited ? interval : 3600 * 1000);
        AlertView notice(QStringLiteral("آگاهی"), QString(), nullptr, QStringLiteral("انصراف"));
        notice.setUnbidden(true);
        notice.showAlert();
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(interval);
        if (waited) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !notice.testAttribute(Qt::WA_TransparentForMouseEvents); }, kComesWithinMs));
            QTest::keyClick(window.windowHandle(), Qt::Key_Space);
            EXPECT_EQ(field->text(), QStringLiteral(" "));
            QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), notice.buttonAtIndex(0));
            QTest::keyClick(window.windowHandle(), Qt::Key_Space);
            EXPECT_FALSE(notice.isVisible());
            continue;
        }
        for (const Qt::Key key : { Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space })
            QTest::keyClick(window.windowHandle(), key);
        EXPECT_TRUE(notice.isVisible());
        EXPECT_EQ(field->text() + nextField->text(), QStringLiteral("  "));
        notice.dismissWithClickedButtonIndex(0, false);
    }
}

// Where the keyboard is as an alert of a moment of its own comes and has
// stood in sight: with nobody, with a button of the page beneath (no field),
// or with a message the resident had turned to, which the alert covers.
// Neither a wait box nor a message takes it from the page: Space, Return and
// Escape press none of its buttons, nor the page's button hidden beneath.
// Where the resident had turned to the alerts already, a message takes it
// once it has waited, a box does not. Tab turns the resident to the alert,
// and its Space then presses its button; the keyboard goes back to where it
// was as the alerts go, also when a box goes as its work ends.
TEST(AlertViewTest, AnAlertOfItsOwnTakesTheKeyboardOnlyWhereTheResidentTurnedToIt)
{
    PageHostWindow window(QSize(320, 480));
    auto* pageButton = new QPushButton(QStringLiteral("زیر"), window.contentView());
    pageButton->setGeometry(10, 400, 100, 30);
    int pagePresses = 0;
    QObject::connect(pageButton, &QPushButton::clicked, [&pagePresses] { ++pagePresses; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kComesWithinMs));
    enum class Holder { Nobody, PageButton, TurnedToAMessage };
    enum class Ending { TabAndSpace, WorkEnds };
    const struct {
        const char* name;
        Holder holder;
        bool box;
        Ending ending;
    } cases[] = {
        { "a box, nobody has the keyboard", Holder::Nobody, true, Ending::TabAndSpace },
        { "a message, nobody has the keyboard", Holder::Nobody, false, Ending::TabAndSpace },
        { "a box, a button of the page has it", Holder::PageButton, true, Ending::WorkEnds },
        { "a message, a button of the page has it", Holder::PageButton, false, Ending::TabAndSpace },
        { "a box over a message the resident turned to", Holder::TurnedToAMessage, true, Ending::TabAndSpace },
        { "a message over a message the resident turned to", Holder::TurnedToAMessage, false, Ending::TabAndSpace },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        std::unique_ptr<AlertView> turnedTo;
        if (c.holder == Holder::PageButton)
            pageButton->setFocus(Qt::TabFocusReason);
        if (c.holder == Holder::TurnedToAMessage) {
            turnedTo = std::make_unique<AlertView>(QStringLiteral("پیام"), QString(), nullptr, QStringLiteral("تایید"));
            turnedTo->showAlert();
            ASSERT_TRUE(turnedTo->isAncestorOf(QApplication::focusWidget()));
        }
        AlertView alert(QStringLiteral("آگاهی"), QString(), nullptr, QStringLiteral("انصراف"));
        alert.setUnbidden(true);
        alert.setStandsForWork(c.box);
        int taps = 0;
        alert.setOnButton([&taps](int) { ++taps; });
        alert.showAlert();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alert.testAttribute(Qt::WA_TransparentForMouseEvents); }, kComesWithinMs));
        const bool takesIt = c.holder == Holder::TurnedToAMessage && !c.box;
        EXPECT_EQ(alert.isAncestorOf(QApplication::focusWidget()), takesIt);
        if (!takesIt) {
            for (const Qt::Key key : { Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape })
                QTest::keyClick(window.windowHandle(), key);
            EXPECT_TRUE(alert.isVisible());
            EXPECT_EQ(taps, 0);
        }
        if (c.ending == Ending::WorkEnds) {
            alert.dismissWithClickedButtonIndex(0, false);
        } else {
            if (!takesIt) {
                QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(), alert.buttonAtIndex(0)) << "Tab turned the resident to the alert";
            }
            QTest::keyClick(window.windowHandle(), Qt::Key_Space);
            EXPECT_EQ(taps, 1);
        }
        EXPECT_FALSE(alert.isVisible());
        if (turnedTo) {
            EXPECT_TRUE(turnedTo->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(window.windowHandle(), Qt::Key_Return);
            EXPECT_FALSE(turnedTo->isVisible());
        }
        EXPECT_EQ(QApplication::focusWidget(), c.holder == Holder::PageButton ? pageButton : nullptr);
        EXPECT_EQ(pagePresses, 0);
    }
}

// A button's title is shown as written, whatever a service wrote in it: an
// "&" is drawn as a character and names no shortcut, so Alt with the letter
// after it presses nothing; the title reads back as written.
TEST(AlertViewTest, ButtonTitlesAreShownAsWrittenAndMakeNoShortcut)
{
    PageHostWindow window(QSize(320, 480));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kComesWithinMs));
    for (const AmpersandTitle& c : kAmpersandTitles) {
        SCOPED_TRACE(c.title.toStdString());
        // It leaves the keyboard with nobody: only a shortcut could press it.
        AlertView alert(QStringLiteral("پیام"), QString(), nullptr, QStringLiteral("انصراف"), { c.title });
        alert.setUnbidden(true);
        int taps = 0;
        alert.setOnButton([&taps](int) { ++taps; });
        alert.showAlert();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !alert.testAttribute(Qt::WA_TransparentForMouseEvents); }, kComesWithinMs));
        EXPECT_EQ(alert.buttonTitleAtIndex(1), c.title);
        // What Qt draws of the button's text, as its accessible name tells it.
        QAccessibleInterface* drawn = QAccessible::queryAccessibleInterface(alert.buttonAtIndex(1));
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->text(QAccessible::Name), c.title);
        if (&c == &kAmpersandTitles[1]) {
            // <build>/tests/platform-pictures/, to look at.
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/platform-pictures");
            QDir().mkpath(folder);
            EXPECT_TRUE(window.grab().save(folder + QStringLiteral("/alert-button-titled-as-written.png")));
        }
        QTest::keyClick(window.windowHandle(), c.alt, Qt::AltModifier);
        EXPECT_FALSE(alert.buttonAtIndex(1)->isDown()) << "a shortcut pressed the button";
        EXPECT_TRUE(alert.isVisible());
        EXPECT_EQ(taps, 0);
    }
}

// The window is the phone's screen: it keeps the device's size, and closing it ends the app.
TEST(PageHostWindowTest, KeepsItsSizeAndClosingItQuits)
{
    PageHostWindow window(QSize(320, 480));
    window.show();
    window.resize(800, 900);
    EXPECT_EQ(window.size(), QSize(320, 480));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    int quits = 0;
    PageHostWindow::setQuitAction([&quits] { ++quits; });
    window.close();
    PageHostWindow::setQuitAction(nullptr);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(window.isVisible());
}

// A click on the window at `point`, `after` ms after the last, as the window
// system delivers it; Qt makes a double click of two that come close enough.
void clickWindowAt(QWindow* window, QPoint point, int after)
{
    QTest::lastMouseTimestamp += after;
    const QPointF global = window->mapToGlobal(QPointF(point));
    qt_handleMouseEvent(window, point, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
        QTest::lastMouseTimestamp);
    QTest::lastMouseTimestamp += 1;
    qt_handleMouseEvent(window, point, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
        QTest::lastMouseTimestamp);
}

// No click of a quick run (each click within the double-click time and
// distance of the one before) acts on a screen that the run's first click
// opened, however long the run goes on, even when it is longer or wider in
// all than one double click. Taps that are not part of such a run, and a run
// on a screen that stays, act as ever; so does a tap after the run.
TEST(PageHostWindowTest, NoClickOfAQuickRunReachesTheScreenItsFirstOpened)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const int distance = QGuiApplication::styleHints()->mouseDoubleClickDistance();
    const struct {
        const char* name;
        bool opens;       // the first button gives way to the second
        int clicks;
        int after;        // ms between one click and the next
        int aside;        // points between one click and the next
        int first;        // taps each button takes
        int second;
    } cases[] = {
        { "a double click on a button that opens a screen", true, 2, 100, 0, 1, 0 },
        { "the second click a little aside", true, 2, 100, 2, 1, 0 },
        { "a second tap once the double-click time is over", true, 2, interval + 100, 0, 1, 1 },
        { "a quick tap elsewhere on the new screen", true, 2, 100, 60, 1, 1 },
        { "a double click on a screen that stays", false, 2, 100, 0, 2, 0 },
        { "three quick clicks on a button that opens a screen", true, 3, 100, 0, 1, 0 },
        { "four quick clicks on a button that opens a screen", true, 4, 100, 0, 1, 0 },
        { "four clicks longer in all than the double-click time", true, 4, interval * 2 / 3, 0, 1, 0 },
        { "four clicks wider in all than the double-click distance", true, 4, 100, distance, 1, 0 },
        { "three quick clicks on a screen that stays", false, 3, 100, 0, 3, 0 },
        { "four quick clicks on a screen that stays", false, 4, 100, 0, 4, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageHostWindow window(QSize(320, 480));
        auto* first = new UIButton(window.contentView());
        auto* second = new UIButton(window.contentView());
        first->setFrame(QRectF(0, 100, 320, 100));
        second->setFrame(QRectF(0, 100, 320, 100));
        second->hide();
        int firstTaps = 0;
        int secondTaps = 0;
        first->addTarget([&](UIButton*) {
            ++firstTaps;
            if (c.opens) {
                first->hide();
                second->show();
            }
        }, UIButton::Event::TouchUpInside);
        second->addTarget([&](UIButton*) { ++secondTaps; }, UIButton::Event::TouchUpInside);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kComesWithinMs));

        for (int i = 0; i < c.clicks; ++i)
            clickWindowAt(window.windowHandle(), QPoint(100 + i * c.aside, 150), i == 0 ? interval * 2 : c.after);
        EXPECT_EQ(firstTaps, c.first);
        EXPECT_EQ(secondTaps, c.second);
        // The next click, a while later, is the user's again.
        clickWindowAt(window.windowHandle(), QPoint(100, 150), interval * 2);
        EXPECT_EQ(firstTaps + secondTaps, c.first + c.second + 1);
    }
}

} // namespace
