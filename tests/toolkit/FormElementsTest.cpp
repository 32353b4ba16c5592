// The form column and its elements: geometry of the stack, the text and number
// fields with the digit filter, the combo and lookup wheels with their values
// and signal, the date wheels with the day clamp, the time wheels, and the
// file-path placeholder.
#include "engine/NorvikLocalVariableProvidor.h"
#include "engine/NorvikWorkflowAction.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/Clock.h"
#include "foundation/QZPersianCal.h"
#include "platform/DeviceInfo.h"
#include "platform/PersianFonts.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "support/Waits.h"
#include "toolkit/TobrinComboBox.h"
#include "toolkit/TobrinDateBox.h"
#include "toolkit/TobrinFilePathSelector.h"
#include "toolkit/TobrinListLookup.h"
#include "toolkit/TobrinNumberBox.h"
#include "toolkit/TobrinTimeBox.h"
#include "toolkit/TransparentForm.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Three rows with the values 10, 20 and 30, so a selected index of 1 reads as the value 20 in the
// tests below.
QList<ListViewItemPtr> threeItems()
{
    return { ListViewItem::init(10, QStringLiteral("اول")), ListViewItem::init(20, QStringLiteral("دوم")),
             ListViewItem::init(30, QStringLiteral("سوم")) };
}

// A page state whose one signal writes "hit" into the caller's variable $hits.
class RecordingState : public NorvikShowPageAction {
public:
    using NorvikShowPageAction::NorvikShowPageAction;
    // The scope holds the caller's own value object, so a raised signal shows through `hits`
    // without the scope being read back.
    static std::shared_ptr<RecordingState> make(const NorvikVariableValuePtr& hits)
    {
        auto element = NorvikXMLUtils::parseXMLFromString(QStringLiteral(
            "<showPage><onSignals><signal name='changed'><doCommand>"
            "<setStringValue variable='$hits'><t value='hit'/></setStringValue>"
            "</doCommand></signal></onSignals></showPage>"));
        auto state = std::make_shared<RecordingState>(1, element);
        auto scope = NorvikLocalVariableProvidor::init();
        scope->setVariable(QStringLiteral("$hits"), hits);
        state->init(scope, nullptr);
        return state;
    }
};

// Every form is hosted in a 320 x 460 scroll view; TearDown resets DeviceInfo because some tests
// change the orientation.
class FormTest : public ::testing::Test {
protected:
    void SetUp() override { host.setFrame(QRectF(0, 0, 320, 460)); }
    void TearDown() override { DeviceInfo::instance().reset(); }
    UIScrollView host;
};

TEST_F(FormTest, ElementsStackUnderTheirCaptions)
{
    // An empty form returns null for index 0 and throws when asked for its selected element.
    TransparentForm form(&host);
    EXPECT_EQ(form.getItemsCount(), 0);
    EXPECT_EQ(form.getElement(0), nullptr);
    EXPECT_THROW(form.getSelectedElement(), std::exception);

    auto* name = new TobrinTextBox(&form, QString(), QStringLiteral("نام:"), QString(), QImage());
    form.addElement(name, QStringLiteral("نام:"));
    // A field is 30 points, or a line of its font and its border where that is taller.
    const int line = int(std::ceil(QFontMetricsF(name->textFont()).height()));
    const int field = std::max(30, line + TransparentForm::kFieldBorder);
    EXPECT_GT(field, line);
    // Each element sits 4 below its 50-point caption, so at y 54, and 4 in from each side, so 320
    // - 8 = 312 wide; the column's top then moves past the field plus a 7-point gap. For a
    // 30-point field the next caption starts at 54 + 30 + 7 = 91.
    EXPECT_EQ(name->frame(), QRectF(4, 54, 312, field));
    EXPECT_EQ(form.top(), 54 + field + 7);
    const int second = 54 + field + 7;

    // The comment caption gets a fixed box 80 points tall instead of a one-line field.
    auto* comment = new TobrinTextBox(&form, QString(), TransparentForm::kCommentCaption, QString(), QImage());
    form.addElement(comment, TransparentForm::kCommentCaption);
    EXPECT_EQ(comment->frame(), QRectF(4, second + 54, 312, 80));
    EXPECT_EQ(form.top(), second + 54 + 80 + 7);
    const int third = second + 54 + 80 + 7;

    // The wheel keeps its own height and the column follows it.
    auto* combo = new TobrinComboBox(&form, nullptr, QString(), QString(), QStringLiteral("شهر"), threeItems(), 0, QImage());
    form.addElement(combo, QStringLiteral("شهر"));
    EXPECT_EQ(combo->height(), PickerView::kStandardHeight);
    EXPECT_EQ(form.top(), third + 54 + PickerView::kStandardHeight + 7);

    EXPECT_EQ(form.getItemsCount(), 3);
    EXPECT_EQ(form.getElement(2), combo);
    // The selected element is the first one added, not the most recent.
    EXPECT_EQ(form.getSelectedElement(), name);

    // The captions are found by qobject_cast among all the host's subviews; there is one
    // UITextView for each element.
    QList<UITextView*> captions;
    for (QWidget* view : host.subviews()) {
        if (auto* caption = qobject_cast<UITextView*>(view))
            captions.append(caption);
    }
    ASSERT_EQ(captions.size(), 3);
    EXPECT_EQ(captions.first()->frame(), QRectF(0, 0, 320, 50));
    // The caption text is prefixed with U+202B, the right-to-left embedding mark, and is aligned
    // to the right.
    EXPECT_EQ(captions.first()->text(), QStringLiteral("\u202Bنام:"));
    EXPECT_EQ(captions.first()->textAlignment(), Qt::AlignRight);
    // The second caption starts at the top the column reached after the first field, so captions
    // take part in the same advance.
    EXPECT_EQ(captions.at(1)->frame().y(), second);
    // Elements are parented to the host's content plane, not to the form or to the host itself.
    EXPECT_EQ(name->parentWidget(), host.contentPlane());
}

TEST_F(FormTest, ColumnFollowsTheOrientationAndTheLastHost)
{
    DeviceInfo::instance().setOrientation(DeviceOrientation::LandscapeRight);
    TransparentForm first(&host);
    UIScrollView otherHost;
    TransparentForm second(&otherHost);
    auto* box = new TobrinTextBox(&first, QString(), QStringLiteral("a"), QString(), QImage());
    first.addElement(box, QStringLiteral("a"));
    // In landscape the column is 480 wide, so the box is 480 - 8 wide with 4 points of margin on
    // each side.
    EXPECT_EQ(box->frame().width(), 480 - 8);
    // The host slot is process-wide: the form made last owns it.
    EXPECT_EQ(box->parentWidget(), otherHost.contentPlane());
    EXPECT_EQ(TransparentForm::hostView(), &otherHost);
}

TEST(TextBoxTest, AlignmentFontAndKind)
{
    // Of the four language indices tried, only 2 aligns left; font, border, keyboard and title are
    // the same for all of them.
    const struct { int language; Qt::Alignment alignment; } cases[] = {
        { 0, Qt::AlignRight }, { 1, Qt::AlignRight }, { 2, Qt::AlignLeft }, { 3, Qt::AlignRight },
    };
    for (const auto& c : cases) {
        TobrinTextBox box(nullptr, QString(), QStringLiteral("t"), QStringLiteral("متن"), QImage(), c.language);
        EXPECT_EQ(box.textAlignment(), c.alignment) << c.language;
        EXPECT_EQ(box.text(), QStringLiteral("متن"));
        EXPECT_EQ(box.borderStyle(), TextField::BorderStyle::RoundedRect);
        EXPECT_EQ(box.keyboardType(), TextField::KeyboardTypeDefault);
        EXPECT_EQ(box.textFont().family(), QStringLiteral("BYekan"));
        EXPECT_EQ(box.textFont().pixelSize(), 20);
        EXPECT_EQ(box.getTitleAsString(), QStringLiteral("t"));
    }
    // The two kinds differ only in keyboard type and in the kind tag that UIView::kindOf reports.
    TobrinTextBox text(nullptr, QString(), QString(), QString(), QImage());
    TobrinNumberBox number(nullptr, QString(), QString(), QString(), QImage());
    EXPECT_EQ(number.keyboardType(), TextField::KeyboardTypeNumberPad);
    EXPECT_EQ(UIView::kindOf(&text), TobrinTextBox::kKind);
    EXPECT_EQ(UIView::kindOf(&number), TobrinNumberBox::kKind);
    number.setMinimum(-5);
    number.setMaximum(99);
    EXPECT_EQ(number.minimum(), -5);
    EXPECT_EQ(number.maximum(), 99);
}

TEST(TextBoxTest, NumberPadFilterTakesOnlyWesternDigits)
{
    TobrinNumberBox number(nullptr, QString(), QString(), QString(), QImage());
    TobrinTextBox text(nullptr, QString(), QString(), QString(), QImage());
    // The number box accepts only strings of ASCII digits, including the empty replacement; it
    // refuses letters, the Persian digit "۱" and a null QString. The text box accepts every case.
    const struct { QString replacement; bool number; bool text; } cases[] = {
        { QStringLiteral("12a"), false, true },
        { QStringLiteral(""), true, true },
        { QStringLiteral("7"), true, true },
        { QStringLiteral("0123"), true, true },
        { QStringLiteral("۱"), false, true },
        { QString(), false, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number.shouldChangeCharactersInRange(&number, 0, 0, c.replacement), c.number) << c.replacement.toStdString();
        EXPECT_EQ(text.shouldChangeCharactersInRange(&text, 0, 0, c.replacement), c.text);
    }
}

TEST(TextBoxTest, TypedAndPastedTextGoesThroughTheDelegate)
{
    TobrinNumberBox number(nullptr, QString(), QString(), QStringLiteral("5"), QImage());
    number.setFrame(QRectF(0, 0, 200, 30));
    // The box is its own delegate, so shouldChangeCharactersInRange filters both typed keys and
    // inserted text.
    number.setDelegate(&number);
    number.show();
    number.lineEdit()->setFocus();
    // Moves the cursor to the end so that typed text goes after the initial "5".
    number.lineEdit()->end(false);
    // Of the keys 1, a and 2, only the digits land, which gives 512.
    QTest::keyClicks(number.lineEdit(), QStringLiteral("1a2"));
    EXPECT_EQ(number.text(), QStringLiteral("512"));
    // A mixed insert is refused whole rather than stripped to its digits: the 9 does not land
    // either.
    number.lineEdit()->insert(QStringLiteral("9x"));
    EXPECT_EQ(number.text(), QStringLiteral("512"));
    // Backspace still works under the filter, because it passes an empty replacement, which the
    // filter accepts.
    QTest::keyClick(number.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(number.text(), QStringLiteral("51"));

    // Without a delegate nothing is filtered.
    TobrinNumberBox free(nullptr, QString(), QString(), QString(), QImage());
    free.show();
    QTest::keyClicks(free.lineEdit(), QStringLiteral("a1"));
    EXPECT_EQ(free.text(), QStringLiteral("a1"));
}

TEST(ComboBoxTest, ValuesFollowTheSelectedRow)
{
    TobrinComboBox combo(nullptr, nullptr, QString(), QString(), QStringLiteral("c"), threeItems(), 2, QImage());
    EXPECT_EQ(combo.selectedIndex(), 2);
    EXPECT_EQ(combo.selectedValue(), 30);
    EXPECT_EQ(combo.selectedItem()->rawTitle(), QStringLiteral("سوم"));
    EXPECT_EQ(combo.numberOfRowsInComponent(0), 3);
    EXPECT_EQ(combo.titleForRow(1, 0), QStringLiteral("دوم"));
    EXPECT_TRUE(combo.showsSelectionIndicator());

    // With no items, the index and the value are both -1 and the item is null, whatever initial
    // index is passed.
    TobrinComboBox empty(nullptr, nullptr, QString(), QString(), QStringLiteral("c"), {}, 0, QImage());
    EXPECT_EQ(empty.selectedIndex(), -1);
    EXPECT_EQ(empty.selectedValue(), -1);
    EXPECT_FALSE(empty.selectedItem());

    // A list lookup reports values the same way a combo does, but has its own kind tag distinct
    // from the combo's.
    TobrinListLookup lookup(nullptr, nullptr, QString(), QString(), QStringLiteral("l"), threeItems(), 1, QImage());
    EXPECT_EQ(lookup.selectedValue(), 20);
    EXPECT_EQ(UIView::kindOf(&lookup), TobrinListLookup::kKind);
    EXPECT_NE(UIView::kindOf(&lookup), TobrinComboBox::kKind);
}

TEST(ComboBoxTest, PickingARowRaisesTheNamedSignalOnly)
{
    struct Case {
        const char* name;
        QString signal;
        bool raised;
    };
    // Only a non-empty signal name raises the state's signal; an empty name and a null name both
    // stay silent.
    const Case cases[] = {
        { "named signal", QStringLiteral("changed"), true },
        { "empty name", QStringLiteral(""), false },
        { "no name", QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh value for each case, so a hit from one case cannot show up in the next.
        auto hits = NorvikVariableValue::fromString(QStringLiteral(""));
        auto state = RecordingState::make(hits);
        TobrinComboBox combo(nullptr, state, c.signal, QString(), QStringLiteral("c"), threeItems(), 0, QImage());
        combo.setFrame(QRectF(0, 0, 300, 30));
        combo.show();
        // A tap one row below the band turns the wheel to the next row.
        QTest::mouseClick(&combo, Qt::LeftButton, {}, QPoint(150, combo.height() / 2 + PickerView::kRowHeight));
        // The selection moves in every case; only whether the signal is raised depends on the
        // name.
        EXPECT_EQ(combo.selectedIndex(), 1);
        EXPECT_EQ(hits->getStringValue(), c.raised ? QStringLiteral("hit") : QStringLiteral(""));
    }
}

TEST(ComboBoxTest, WheelTakesDragsAndWheelTurnsInsideAScrollingForm)
{
    UIScrollView host;
    host.setFrame(QRectF(0, 0, 320, 300));
    host.setContentSize(QSizeF(320, 2000));
    TransparentForm form(&host);
    auto* combo = new TobrinComboBox(&form, nullptr, QString(), QString(), QStringLiteral("c"), threeItems(), 0, QImage());
    form.addElement(combo, QStringLiteral("c"));
    host.show();
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host, kComesWithinMs));
    // The combo finds the scroll view as its scrolling ancestor by going up through the form's
    // content plane.
    EXPECT_EQ(combo->findScrollableSuperview(), &host);

    // The press gives the wheel focus, so the mouse wheel turns it too.
    const QPoint centre(100, combo->height() / 2);
    QTest::mousePress(combo, Qt::LeftButton, {}, centre);
    EXPECT_TRUE(combo->hasFocus());
    // A move upward by two row heights, sent directly with the button held, drags the wheel from
    // row 0 to row 2.
    QMouseEvent move(QEvent::MouseMove, QPointF(100, centre.y() - 2 * PickerView::kRowHeight),
                     combo->mapToGlobal(QPointF(100, centre.y() - 2 * PickerView::kRowHeight)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(combo, &move);
    QTest::mouseRelease(combo, Qt::LeftButton, {}, QPoint(100, centre.y() - 2 * PickerView::kRowHeight));
    EXPECT_EQ(combo->selectedIndex(), 2);

    // One notch (120) of upward wheel turns the wheel back one row, from 2 to 1, while the
    // scrolling form's content offset stays at 0.
    QWheelEvent wheel(QPointF(100, 100), combo->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(combo, &wheel);
    EXPECT_EQ(combo->selectedIndex(), 1);
    EXPECT_EQ(host.contentOffset(), QPointF(0, 0));
}

// Clock::reset runs after each test, since these tests fix the current time through Clock::setNow.
class DateTimeBoxTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::reset(); }
};

TEST_F(DateTimeBoxTest, DateBoxDefaultTextOrTodaySetsTheWheels)
{
    // 20 March 2012 is 1 Farvardin 1391.
    Clock::setNow(QDateTime(QDate(2012, 3, 20), QTime(12, 0)));
    // The text 1390/5/7 comes back with each part padded to two digits. The year wheel starts at
    // 1357, so 1390 is row 33; month and day rows are zero-based, so row 4 reads 05 and row 6
    // reads 07.
    TobrinDateBox date(nullptr, QString(), QStringLiteral("تاریخ"), QStringLiteral("1390/5/7"), QImage());
    EXPECT_EQ(date.getText(), QStringLiteral("1390/05/07"));
    EXPECT_EQ(date.titleForRow(1390 - 1357, 0), QStringLiteral("1390"));
    EXPECT_EQ(date.titleForRow(4, 1), QStringLiteral("05"));
    EXPECT_EQ(date.titleForRow(11, 1), QStringLiteral("12"));
    EXPECT_EQ(date.titleForRow(6, 2), QStringLiteral("07"));
    EXPECT_EQ(date.getTitleAsString(), QStringLiteral("تاریخ"));
    EXPECT_EQ(date.numberOfRowsInComponent(1), 12);
    EXPECT_EQ(date.numberOfRowsInComponent(2), 31);
    EXPECT_EQ(date.numberOfComponents(), 3);

    // The year wheel reaches ten years past the clock's year.
    EXPECT_EQ(date.numberOfRowsInComponent(0), 1401 - 1357 + 1);
    // Both a null and an empty default text fall back to the clock's date, 1 Farvardin 1391.
    for (const QString& empty : { QString(), QStringLiteral("") }) {
        TobrinDateBox todayBox(nullptr, QString(), QString(), empty, QImage());
        EXPECT_EQ(todayBox.getText(), QStringLiteral("1391/01/01"));
    }
    // Parts outside the wheels stop them at the nearer end.
    TobrinDateBox odd(nullptr, QString(), QString(), QStringLiteral("1300/13"), QImage());
    // Year 1300 stops at 1357 and month 13 stops at 12; the missing day part becomes 01.
    EXPECT_EQ(odd.getText(), QStringLiteral("1357/12/01"));
}

TEST(DateBoxTest, DayIsClampedToTheMonthAfterEveryTurn)
{
    // Finds one leap and one common Persian year between 1380 and 1399 with QZPersianCal, so the
    // Esfand cases below depend on the calendar code rather than on fixed years.
    int leap = 0;
    int common = 0;
    for (int y = 1380; y < 1400 && (!leap || !common); ++y)
        (QZPersianCal::isLeapYear(y) ? leap : common) = y;
    ASSERT_TRUE(leap && common);
    struct Case {
        int year, month, day;
        QString expected;
    };
    // Months 1 to 6 keep day 31, months 7 to 11 clamp it to 30, and Esfand clamps to 29 in a
    // common year and 30 in a leap year.
    const Case cases[] = {
        { 1390, 6, 31, QStringLiteral("1390/06/31") },
        { 1390, 7, 31, QStringLiteral("1390/07/30") },
        { 1390, 11, 31, QStringLiteral("1390/11/30") },
        { 1390, 7, 30, QStringLiteral("1390/07/30") },
        { common, 12, 31, QStringLiteral("%1/12/29").arg(common) },
        { common, 12, 30, QStringLiteral("%1/12/29").arg(common) },
        { leap, 12, 31, QStringLiteral("%1/12/30").arg(leap) },
        { leap, 12, 29, QStringLiteral("%1/12/29").arg(leap) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        TobrinDateBox date(nullptr, QString(), QString(), QStringLiteral("%1/%2/%3").arg(c.year).arg(c.month).arg(c.day), QImage());
        // The initial date is not clamped; the user's next turn is.
        EXPECT_EQ(date.selectedRowInComponent(2), c.day - 1);
        // Turns the month wheel away and back to the same month (from month 1 it goes to 2 and
        // back), so the clamp runs and the month is unchanged.
        date.userSelectRow(c.month - 1 == 0 ? 1 : c.month - 2, 1);
        date.userSelectRow(c.month - 1, 1);
        EXPECT_EQ(date.getText(), c.expected);
    }
    // Turning the year wheel re-applies the clamp: 30 Esfand of a leap year in a common year.
    TobrinDateBox date(nullptr, QString(), QString(), QStringLiteral("%1/12/30").arg(leap), QImage());
    // On a wheel that starts at 1357, row common - 1357 is the common year.
    date.userSelectRow(common - 1357, 0);
    EXPECT_EQ(date.getText(), QStringLiteral("%1/12/29").arg(common));
}

TEST(PlaceholderElementsTest, FilePathAnswersNothing)
{
    // Even when given a path, the placeholder reports an empty path, no rows and index -1, and
    // sits at (10, 10).
    TobrinFilePathSelector path(nullptr, QString(), QStringLiteral("t"), QStringLiteral("/etc/passwd"));
    EXPECT_EQ(path.getSelectedPath(), QStringLiteral(""));
    EXPECT_EQ(path.numberOfRowsInComponent(0), 0);
    EXPECT_EQ(path.selectedIndex(), -1);
    EXPECT_EQ(path.frame().topLeft(), QPointF(10, 10));
    EXPECT_EQ(UIView::kindOf(&path), TobrinFilePathSelector::kKind);

}

TEST_F(DateTimeBoxTest, TimeBoxWheelsShowTheGivenTimeOrTheClocks)
{
    Clock::setNow(QDateTime(QDate(2012, 3, 20), QTime(7, 4, 59)));
    // The clock reads 07:04:59; in the no-time case the seconds are dropped rather than rounded
    // up, which gives 07:04.
    const struct { const char* name; QTime time; QString text; } cases[] = {
        { "morning", QTime(9, 5), QStringLiteral("09:05") },
        { "last minute of the day", QTime(23, 59), QStringLiteral("23:59") },
        { "midnight", QTime(0, 0), QStringLiteral("00:00") },
        { "no time: the clock's", QTime(), QStringLiteral("07:04") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TobrinTimeBox time(nullptr, QString(), QStringLiteral("ساعت:"), c.time, QImage());
        EXPECT_EQ(time.getText(), c.text);
    }
    TobrinTimeBox time(nullptr, QString(), QStringLiteral("ساعت:"), QTime(10, 30), QImage());
    EXPECT_EQ(time.getTitleAsString(), QStringLiteral("ساعت:"));
    EXPECT_EQ(time.numberOfComponents(), 2);
    EXPECT_EQ(time.numberOfRowsInComponent(0), 24);
    EXPECT_EQ(time.numberOfRowsInComponent(1), 60);
    EXPECT_EQ(time.titleForRow(7, 0), QStringLiteral("07"));
    EXPECT_EQ(time.titleForRow(45, 1), QStringLiteral("45"));
    EXPECT_TRUE(time.showsSelectionIndicator());
    // Hour rows are the hours 0 to 23 and minute rows the minutes 0 to 59, so rows 18 and 5 read
    // 18:05.
    time.userSelectRow(18, 0);
    time.userSelectRow(5, 1);
    EXPECT_EQ(time.getText(), QStringLiteral("18:05"));
    time.setRequired(true);
    EXPECT_TRUE(time.required());
    EXPECT_EQ(UIView::kindOf(&time), TobrinTimeBox::kKind);
}

// A form with every element kind, drawn offscreen for a person to look at.
TEST(FormPictureTest, SavesAPictureOfEveryElementKind)
{
    PersianFonts::install();
    UIScrollView host;
    host.setBackgroundColor(QColor(0xf0, 0xf0, 0xf0));
    TransparentForm form(&host);
    form.addElement(new TobrinTextBox(&form, QString(), QStringLiteral("نام:"), QStringLiteral("علی"), QImage()), QStringLiteral("نام:"));
    form.addElement(new TobrinNumberBox(&form, QString(), QStringLiteral("سن:"), QStringLiteral("42"), QImage()), QStringLiteral("سن:"));
    form.addElement(new TobrinComboBox(&form, nullptr, QString(), QString(), QStringLiteral("شهر:"), threeItems(), 1, QImage()), QStringLiteral("شهر:"));
    form.addElement(new TobrinListLookup(&form, nullptr, QString(), QString(), QStringLiteral("نوع:"), threeItems(), 0, QImage()), QStringLiteral("نوع:"));
    form.addElement(new TobrinDateBox(&form, QString(), QStringLiteral("تاریخ:"), QStringLiteral("1390/5/7"), QImage()), QStringLiteral("تاریخ:"));
    form.addElement(new TobrinTimeBox(&form, QString(), QStringLiteral("ساعت:"), QTime(9, 30), QImage()), QStringLiteral("ساعت:"));
    form.addElement(new TobrinFilePathSelector(&form, QString(), QStringLiteral("فایل:"), QString()), QStringLiteral("فایل:"));
    form.addElement(new TobrinTextBox(&form, QString(), TransparentForm::kCommentCaption, QString(), QImage()), TransparentForm::kCommentCaption);
    // The host is sized to the column's final top so that the whole form fits in the grab.
    host.setFrame(QRectF(0, 0, 320, form.top()));
    host.setContentSize(QSizeF(320, form.top()));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/toolkit-pictures");
    QDir().mkpath(folder);
    const QImage picture = host.grab().toImage();
    EXPECT_TRUE(picture.save(folder + QStringLiteral("/form.png")));
    // Every element is in the picture whole, below the one before it, and its
    // face shows just inside its top and bottom edges, not the grey backdrop.
    const QRgb backdrop = picture.pixel(2, 2);
    int previousBottom = 0;
    for (int i = 0; i < form.getItemsCount(); ++i) {
        SCOPED_TRACE(i);
        const QRect frame = form.getElement(i)->geometry();
        ASSERT_TRUE(picture.rect().contains(frame));
        // The check is strictly greater, so no element may touch or overlap the one before it;
        // QRect::bottom is the last row inside the rectangle.
        EXPECT_GT(frame.top(), previousBottom);
        previousBottom = frame.bottom();
        EXPECT_NE(picture.pixel(frame.center().x(), frame.top() + 3), backdrop);
        EXPECT_NE(picture.pixel(frame.center().x(), frame.bottom() - 3), backdrop);
    }
}

} // namespace
