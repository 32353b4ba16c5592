// Every choice of the sample build's other searches and filters, made as a
// resident makes it: the bill form's kind wheel (each kind named in the
// answer) and the city guide's search in each of its scopes (each finding the
// units written here from data/cityguide.json). The events planner's table of
// kinds, days and districts is in SampleEventsPlannerTest.
#include "PortalFixture.h"

#include "content/CityDBListPage.h"
#include "content/CityDBSearchPage.h"
#include "foundation/DatabaseHelper.h"
#include "pages/NorvikFormPage.h"
#include "pages/NorvikMenuPage.h"
#include "pages/Portlet2.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "platform/PickerView.h"
#include "platform/PlatformPaths.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"
#include "portal/MobileServiceRunner.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

constexpr int kDeadline = kComesWithinMs;

QString persian(QString text)
{
    return text.replace(QChar(0x064A), QChar(0x06CC)).replace(QChar(0x0643), QChar(0x06A9));
}

class SampleSearchChoicesTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        signUpInStore();
        ASSERT_TRUE(launch());
        // The launch's copy leaves the guide's unit files out; they are read from the sample set itself.
        PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    }

    void runService(int id) { ASSERT_TRUE(MobileServiceRunner::showService(DatabaseHelper().getServiceItem(id))); }

    Portlet2* front() const { return topPage(hostView()); }

    bool showing(const QString& caption)
    {
        const bool shown = QTest::qWaitFor([&] { return front() && persian(front()->title()) == persian(caption); }, kDeadline);
        EXPECT_TRUE(shown) << "waiting for " << caption.toStdString() << "; in front: "
                           << (front() ? persian(front()->title()).toStdString() : std::string("nothing"));
        return shown;
    }

    // Turns a picker wheel to the row as a finger does: a click on the row just
    // above or below the band, one row at a time.
    static void turnTo(PickerView* wheel, int row)
    {
        const int centre = wheel->height() / 2;
        const int step = int(wheel->rowHeight(0));
        for (int clicks = 0; clicks < 20 && wheel->selectedRowInComponent(0) != row; ++clicks) {
            const int towards = wheel->selectedRowInComponent(0) < row ? step : -step;
            QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(wheel->width() / 2, centre + towards));
        }
        ASSERT_EQ(wheel->selectedRowInComponent(0), row);
    }

    // Typed a key at a time, as a Persian keyboard sends its letters (key code unknown, the letter as text).
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->clear();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &release);
        }
    }

    template <class Screen>
    Screen* onScreen() const
    {
        for (Screen* screen : window->findChildren<Screen*>()) {
            if (screen->view() && screen->view()->isVisibleTo(window.get()))
                return screen;
        }
        return nullptr;
    }

    QString shownText() const
    {
        QStringList texts;
        if (Portlet2* page = front()) {
            for (auto* view : page->scvMain()->findChildren<UITextView*>())
                texts << persian(view->text());
        }
        return texts.join(QLatin1Char('\n'));
    }
};

} // namespace

// The bill form: each kind of its wheel is the kind the answer names.
TEST_F(SampleSearchChoicesTest, EveryBillKindIsNamedInTheAnswer)
{
    const char* const kinds[] = { "آب", "برق", "گاز", "تلفن" };
    runService(1001);
    for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(showing("پرداخت قبوض"));
        auto* form = dynamic_cast<NorvikFormPage*>(front());
        ASSERT_TRUE(form);
        auto* wheel = qobject_cast<PickerView*>(form->formElement(QStringLiteral("kind")));
        QLineEdit* billId = form->formElement(QStringLiteral("billId"))->findChild<QLineEdit*>();
        QLineEdit* payId = form->formElement(QStringLiteral("payId"))->findChild<QLineEdit*>();
        ASSERT_TRUE(wheel && billId && payId);
        ASSERT_NO_FATAL_FAILURE(turnTo(wheel, kind));
        typeInto(billId, QStringLiteral("1234567890"));
        typeInto(payId, QStringLiteral("24500"));
        ASSERT_TRUE(tapToolbar(front(), 1));
        ASSERT_TRUE(showing("نتیجه پرداخت"));
        EXPECT_TRUE(shownText().contains(QStringLiteral("قبض %1 با شناسه 1234567890 و شناسه پرداخت 24500 ثبت شد.").arg(QString::fromUtf8(kinds[kind]))))
            << shownText().toStdString();
        ASSERT_TRUE(tapToolbar(front(), 1)); // another bill
    }
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// The city guide's search in each scope of its wheel: all units, then each
// top category; each query holds a yeh or a kaf, and a scope finds only its own units.
TEST_F(SampleSearchChoicesTest, TheGuideSearchFindsTheUnitsOfEachScope)
{
    struct Scope {
        int row;
        const char* title;
        const char* query;
        QStringList names;
    };
    const Scope scopes[] = {
        { 0, "همه موارد", "سی و سه پل", { "سی و سه پل", "ایستگاه مترو سی و سه پل" } },
        { 0, "همه موارد", "ایستگاه", { "ایستگاه مترو میدان امام حسین", "ایستگاه مترو سی و سه پل", "ایستگاه مترو کاوه", "ایستگاه آتش‌نشانی میدان امام" } },
        { 1, "اماکن تاریخی و دیدنی", "سی و سه پل", { "سی و سه پل" } },
        { 1, "اماکن تاریخی و دیدنی", "کلیسا", { "کلیسای وانک", "کلیسای بیت‌لحم" } },
        { 2, "موزه‌ها", "موسیقی", { "موزه موسیقی" } },
        { 2, "موزه‌ها", "کلیسا", {} },
        { 3, "درمانی", "روزی", { "داروخانه شبانه‌روزی چهارباغ", "داروخانه شبانه‌روزی نظر" } },
        { 4, "اقامتی", "پذیر", { "مهمان‌پذیر نقش جهان", "مهمان‌پذیر جلفا" } },
        { 5, "حمل و نقل", "ایستگاه", { "ایستگاه مترو میدان امام حسین", "ایستگاه مترو سی و سه پل", "ایستگاه مترو کاوه" } },
        { 6, "خدمات شهری", "ایستگاه", { "ایستگاه آتش‌نشانی میدان امام" } },
    };
    runService(1017);
    ASSERT_TRUE(showing("راهنمای شهر"));
    auto* menu = dynamic_cast<NorvikMenuPage*>(front());
    ASSERT_TRUE(menu);
    UITableViewCell* row = menu->tv()->cellForRowAtIndexPath(1);
    ASSERT_TRUE(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    CityDBSearchPage* search = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (search = onScreen<CityDBSearchPage>()); }, kDeadline));
    ASSERT_EQ(search->pickerView()->numberOfRowsInComponent(0), 7);

    for (const Scope& c : scopes) {
        SCOPED_TRACE(testing::Message() << c.title << ": " << c.query);
        EXPECT_EQ(persian(search->pickerView()->titleForRow(c.row, 0)), QString::fromUtf8(c.title));
        typeInto(search->textField()->lineEdit(), QString::fromUtf8(c.query));
        ASSERT_NO_FATAL_FAILURE(turnTo(search->pickerView(), c.row));
        QTest::mouseClick(search->actionButton(), Qt::LeftButton);
        QPointer<CityDBListPage> results;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (results = onScreen<CityDBListPage>()); }, kDeadline));
        QStringList names;
        for (const QString& name : results->cityDBTitles())
            names << persian(name);
        EXPECT_EQ(names, c.names);
        QTest::mouseClick(results->backButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !results || !results->view() || !results->view()->isVisibleTo(window.get()); }, kDeadline));
    }
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}
