// Every choice of the sample build's other searches and filters, made as a
// resident makes it: the bill form's kind wheel (each kind named in the
// answer), the emergency numbers, the districts, the sights gallery and the
// venue map's list, whose picked row is looked up in their data source (each
// showing its own record), the city
// guide's search in each of its scopes (each finding the units written here
// from data/cityguide.json) and every search of the three books, reached from
// the library (each finding the poems, items and supplications written here
// from data/books/). The events planner's table of kinds, days and districts
// is in SampleEventsPlannerTest, the offices' tree in SampleOfficesTest.
#include "PortalFixture.h"

#include "content/BookSearchResults.h"
#include "content/BooksSplashPage.h"
#include "content/CityDBListPage.h"
#include "content/CityDBSearchPage.h"
#include "content/ContentListScreen.h"
#include "content/VerselinSearcher.h"
#include "foundation/DatabaseHelper.h"
#include "pages/GalleryTableCell.h"
#include "pages/NorvikFormPage.h"
#include "pages/NorvikGalleryPage.h"
#include "pages/NorvikImagePage.h"
#include "pages/NorvikListviewPage.h"
#include "pages/NorvikMenuPage.h"
#include "pages/NorvikTreeviewPage.h"
#include "pages/Portlet2.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "platform/PickerView.h"
#include "platform/PlatformPaths.h"
#include "platform/SearchBar.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"
#include "portal/MobileServiceRunner.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

constexpr int kDeadline = kComesWithinMs;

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

    static void tapRow(UITableView* table, int row)
    {
        table->scrollToRow(row);
        UITableViewCell* cell = table->cellForRowAtIndexPath(row);
        ASSERT_TRUE(cell) << "row " << row << " is not on screen";
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    }

    // The book screen on show under this caption, however its yeh and kaf are written.
    ContentScreen* bookScreen(const QString& caption) const
    {
        for (ContentScreen* screen : window->findChildren<ContentScreen*>()) {
            if (screen->view() && screen->view()->isVisibleTo(window.get()) && persian(screen->caption()) == persian(caption))
                return screen;
        }
        return nullptr;
    }

    // A click on a book screen's back button, and the wait until the screen has gone.
    void leave(ContentScreen* screen)
    {
        ASSERT_TRUE(screen);
        QPointer<ContentScreen> gone = screen;
        QTest::mouseClick(screen->backButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !gone || !gone->view() || !gone->view()->isVisibleTo(window.get()); }, kDeadline));
    }

    // A book opened from the library's row: its cover, then its index.
    ContentListScreen* openBook(NorvikMenuPage* library, int row)
    {
        tapRow(library->tv(), row);
        const auto splashes = hostView()->findChildren<BooksSplashPage*>();
        EXPECT_FALSE(splashes.isEmpty());
        if (splashes.isEmpty())
            return nullptr;
        auto* index = qobject_cast<ContentListScreen*>(splashes.last()->index());
        EXPECT_TRUE(index);
        const bool shown = index && QTest::qWaitFor([&] { return index->view() && index->view()->isVisibleTo(window.get()); },
            BooksSplashPage::kSplashMs + kDeadline);
        EXPECT_TRUE(shown);
        return shown ? index : nullptr;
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

// The emergency numbers: each row is looked up by its label in the numbers'
// data source, and shows its own number.
TEST_F(SampleSearchChoicesTest, EveryEmergencyRowShowsItsOwnNumber)
{
    const char* const numbers[] = { "آتش‌نشانی: 125", "اورژانس: 115", "پلیس: 110", "امداد جاده‌ای: 141",
        "سامانه شهرداری: 137", "اطلاعات تلفن: 118" };
    runService(1002);
    for (int row = 0; row < 6; ++row) {
        SCOPED_TRACE(numbers[row]);
        ASSERT_TRUE(showing("تلفن‌های ضروری"));
        auto* list = dynamic_cast<NorvikListviewPage*>(front());
        ASSERT_TRUE(list);
        ASSERT_EQ(list->tv()->numberOfRows(), 6);
        ASSERT_NO_FATAL_FAILURE(tapRow(list->tv(), row));
        ASSERT_TRUE(showing("شماره تماس"));
        EXPECT_TRUE(shownText().contains(QString::fromUtf8(numbers[row]))) << shownText().toStdString();
        ASSERT_TRUE(tapToolbar(front(), 1)); // the list again
    }
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// The districts: every quarter of the tree, at each depth, is looked up by its
// code and shows its own description.
TEST_F(SampleSearchChoicesTest, EveryDistrictLeafShowsItsOwnDescription)
{
    const std::pair<const char*, const char*> leaves[] = {
        { "ساختمان مرکزی شهرداری", "ساختمان مرکزی شهرداری اصفهان در میدان امام حس" },
        { "محله جوباره", "جوباره از کهن‌ترین محله‌های اصفهان است" },
        { "محله دردشت", "دردشت در شمال بازار بزرگ است" },
        { "محله احمدآباد", "احمدآباد میان بازار و دروازه طوقچی است" },
        { "محله نقش جهان", "میدان نقش جهان، مسجد امام، مسجد شیخ لطف‌الله" },
        { "محله بیدآباد", "بیدآباد در غرب خیابان چهارباغ است" },
        { "چهارباغ عباسی", "چهارباغ عباسی، خیابان درختکاری‌شده دوره صفوی" },
        { "چهارباغ پایین", "چهارباغ پایین از میدان امام حسین تا دروازه" },
        { "میدان جلفا", "میدان جلفا دل محله ارامنه اصفهان است" },
        { "خیابان نظر", "خیابان‌های نظر شرقی، میانی و غربی" },
        { "محله سعادت‌آباد", "سعادت‌آباد در کنار زاینده‌رود است" },
        { "محله هزارجریب", "دانشگاه اصفهان و بوستان‌های بزرگ در محله هزار" },
        { "محله مرداویج", "مرداویج محله‌ای تازه‌ساز در جنوب شهر" },
    };
    runService(1006);
    for (const auto& [leaf, description] : leaves) {
        SCOPED_TRACE(leaf);
        ASSERT_TRUE(showing("مناطق شهرداری"));
        auto* tree = dynamic_cast<NorvikTreeviewPage*>(front());
        ASSERT_TRUE(tree);
        const int row = openTreeTo(tree, QString::fromUtf8(leaf), [tree](int closed) { tapRow(tree->tv(), closed); });
        ASSERT_GE(row, 0);
        ASSERT_NO_FATAL_FAILURE(tapRow(tree->tv(), row));
        ASSERT_TRUE(showing(QString::fromUtf8(leaf)));
        EXPECT_TRUE(shownText().contains(QString::fromUtf8(description))) << shownText().toStdString();
        ASSERT_TRUE(tapToolbar(front(), 1)); // the districts again
    }
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// The sights gallery: each picture is looked up by its code in the sights'
// data source, and opens its own photo under its own name.
TEST_F(SampleSearchChoicesTest, EveryGalleryPictureOpensItsOwnPhoto)
{
    const std::pair<const char*, const char*> sights[] = {
        { "مسجد امام", "sight1.png" },
        { "سی و سه پل", "sight2.png" },
        { "پل خواجو", "sight3.png" },
        { "منار جنبان", "sight4.png" },
        { "کاخ چهلستون", "sight5.png" },
        { "کلیسای وانک", "sight6.png" },
    };
    runService(1007);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(sights[i].first);
        ASSERT_TRUE(showing("گالری دیدنی‌ها"));
        auto* gallery = dynamic_cast<NorvikGalleryPage*>(front());
        ASSERT_TRUE(gallery);
        // Three pictures a row, the first on the left.
        const int w = GalleryTableCell::columnWidth(3);
        gallery->tv()->scrollToRow(i / 3);
        QTest::mouseClick(gallery->tv(), Qt::LeftButton, {}, QPoint(i % 3 * w + w / 2, int(gallery->tv()->rectForRow(i / 3).top() + 30)));
        ASSERT_TRUE(showing(QString::fromUtf8(sights[i].first)));
        auto* photo = dynamic_cast<NorvikImagePage*>(front());
        ASSERT_TRUE(photo);
        const QImage expected(QStringLiteral(BRINDLE_SAMPLE_DIR "/") + QLatin1String(sights[i].second));
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(photo->getImage().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        ASSERT_TRUE(tapToolbar(front(), 1)); // the gallery again
    }
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// The venue map's list of sights: each row is looked up by its point in the
// places' data source, and opens under its own name with its own description.
TEST_F(SampleSearchChoicesTest, EveryVenueRowOpensItsOwnSight)
{
    const std::pair<const char*, const char*> sights[] = {
        { "مسجد امام", "مسجد جامع عباسی در جنوب میدان نقش جهان" },
        { "مسجد شیخ لطف‌الله", "مسجد بی‌مناره شرق میدان" },
        { "کاخ عالی‌قاپو", "کاخ شش‌طبقه غرب میدان" },
        { "سردر قیصریه", "دروازه بازار بزرگ اصفهان در شمال میدان" },
        { "کاخ چهلستون", "کوشک باغی با بیست ستون چوبی" },
        { "باغ هشت بهشت", "کوشک هشت‌گوشه دوره صفوی در باغ بلبل" },
        { "سی و سه پل", "پل سی و سه دهانه بر زاینده‌رود" },
    };
    runService(1011);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(sights[i].first);
        ASSERT_TRUE(showing("نقشه میدان نقش جهان"));
        ASSERT_TRUE(tapToolbar(front(), 1)); // the list of sights
        ASSERT_TRUE(showing("بناهای میدان"));
        auto* list = dynamic_cast<NorvikListviewPage*>(front());
        ASSERT_TRUE(list);
        ASSERT_EQ(list->tv()->numberOfRows(), 7);
        ASSERT_NO_FATAL_FAILURE(tapRow(list->tv(), i));
        ASSERT_TRUE(showing(QString::fromUtf8(sights[i].first)));
        EXPECT_TRUE(shownText().contains(QString::fromUtf8(sights[i].second))) << shownText().toStdString();
        ASSERT_TRUE(tapToolbar(front(), 9)); // the map again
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

// Every search of the three books, reached from the library's rows: the poems,
// the sermons book's texts and its translations, the supplications'
// translations and their texts. Each finds the hits written here from
// data/books/ (how many, and the ones at some places of the list, in scan
// order), typed with the Persian yeh and kaf where the files hold the Arabic
// letters and the other way round; the first hit opens under its own caption,
// and a word that is in no text says so.
TEST_F(SampleSearchChoicesTest, EveryBookSearchFindsItsTexts)
{
    // A hit at a place of the list: its category (0 for the poems and the supplications) and number.
    struct Hit {
        int place;
        int category;
        int number;
    };
    struct Find {
        const char* query;
        int count;
        QList<Hit> hits;
        const char* firstOpens;
    };
    struct Search {
        int book;
        // The index row that opens the search, or -1 for the toolbar button.
        int indexRow;
        int button;
        const char* placeholder;
        QList<Find> finds;
    };
    const char* const sermon1 = "خطبه ۱ - در ستایش خدا و آفرینش جهان";
    const Search searches[] = {
        { 0, -1, 0, "جستجو در غزلیات", {
            // The Persian yeh, then the Arabic; the Arabic kaf: found however the files write them.
            { "شیراز", 215, { { 0, 0, 2 }, { 1, 0, 4 }, { 2, 0, 7 }, { 214, 0, 496 } }, "غزل شماره 2" },
            { "شيراز", 215, { { 0, 0, 2 }, { 1, 0, 4 }, { 2, 0, 7 }, { 214, 0, 496 } }, "غزل شماره 2" },
            { "كنعان", 100, { { 0, 0, 3 }, { 1, 0, 6 }, { 2, 0, 12 }, { 99, 0, 495 } }, "غزل شماره 3" },
            { "می‌رود", 99, { { 0, 0, 5 }, { 1, 0, 8 }, { 2, 0, 11 }, { 98, 0, 491 } }, "غزل شماره 5" },
            { "زرافه", 0, {}, nullptr },
        } },
        // The sermons book's texts are Arabic with its diacritics, yeh and kaf, typed here with the Persian yeh.
        { 1, 4, 0, "جستجو در متن", {
            { "یعسوب", 3, { { 0, 2, 1 }, { 1, 2, 4 }, { 2, 2, 7 } }, "کلمه غریب ۱ - یعسوب" },
            // Categories in the order 1, 2, 3, 4, not the index's.
            { "الناس", 172, { { 0, 1, 1 }, { 120, 1, 241 }, { 121, 2, 1 }, { 123, 2, 7 }, { 124, 4, 3 }, { 171, 4, 473 } }, sermon1 },
            { "العقل", 96, { { 0, 4, 4 }, { 1, 4, 5 }, { 2, 4, 14 }, { 95, 4, 475 } }, "حکمت ۴" },
            { "القمر", 0, {}, nullptr },
        } },
        // Its translations write the Arabic yeh and kaf, typed here with the Persian kaf.
        { 1, 5, 0, "جستجو در ترجمه", {
            { "شحشح", 3, { { 0, 2, 2 }, { 1, 2, 5 }, { 2, 2, 8 } }, "کلمه غریب ۲ - شحشح" },
            { "هلاکت", 3, { { 0, 2, 3 }, { 1, 2, 6 }, { 2, 2, 9 } }, "کلمه غریب ۳ - قحم" },
            { "مردم", 236, { { 0, 1, 1 }, { 120, 1, 241 }, { 121, 2, 1 }, { 124, 3, 1 }, { 187, 3, 79 }, { 188, 4, 3 }, { 235, 4, 473 } }, sermon1 },
            { "زرافه", 0, {}, nullptr },
        } },
        { 2, -1, 0, "جستجو در ترجمه", {
            { "پدر و مادر", 27, { { 0, 0, 2 }, { 1, 0, 4 }, { 26, 0, 54 } }, "ترجمه دعای آن‌حضرت در درود بر پیامبر و خاندانش" },
            { "گره‌های", 27, { { 0, 0, 1 }, { 1, 0, 3 }, { 26, 0, 53 } }, "ترجمه دعا در ستایش خدای عزوجل" },
            { "زرافه", 0, {}, nullptr },
        } },
        { 2, -1, 1, "جستجو در متن", {
            { "اللیل", 18, { { 0, 0, 2 }, { 1, 0, 4 }, { 2, 0, 8 }, { 17, 0, 52 } }, "دعای آن‌حضرت در درود بر پیامبر و خاندانش" },
            { "الرؤوف", 27, { { 0, 0, 2 }, { 26, 0, 54 } }, "دعای آن‌حضرت در درود بر پیامبر و خاندانش" },
            { "القمر", 0, {}, nullptr },
        } },
    };

    runService(1016);
    ASSERT_TRUE(showing("کتابخانه"));
    auto* library = dynamic_cast<NorvikMenuPage*>(front());
    ASSERT_TRUE(library);
    QPointer<ContentListScreen> index;
    int book = -1;
    for (const Search& search : searches) {
        SCOPED_TRACE(search.placeholder);
        if (search.book != book) {
            if (index) {
                ASSERT_NO_FATAL_FAILURE(leave(index));
            }
            book = search.book;
            index = openBook(library, book);
            ASSERT_TRUE(index);
        }
        if (search.indexRow >= 0)
            ASSERT_NO_FATAL_FAILURE(tapRow(index->table(), search.indexRow));
        else
            QTest::mouseClick(index->actionButton(search.button), Qt::LeftButton);
        VerselinSearcher* searcher = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (searcher = onScreen<VerselinSearcher>()); }, kDeadline));
        EXPECT_EQ(searcher->searchBar()->placeholder(), QString::fromUtf8(search.placeholder));

        for (const Find& find : search.finds) {
            SCOPED_TRACE(find.query);
            QLineEdit* field = searcher->searchBar()->lineEdit();
            typeInto(field, QString::fromUtf8(find.query));
            QTest::keyClick(field, Qt::Key_Return);
            BookSearchResults* results = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (results = onScreen<BookSearchResults>()); }, kDeadline));
            ASSERT_EQ(results->hits().size(), find.count);
            EXPECT_EQ(results->table()->numberOfRows(), find.count);
            for (const Hit& hit : find.hits) {
                EXPECT_EQ(results->hits().at(hit.place).category, hit.category) << "place " << hit.place;
                EXPECT_EQ(results->hits().at(hit.place).number, hit.number) << "place " << hit.place;
            }
            if (find.count == 0) {
                ASSERT_TRUE(results->emptyLabel());
                EXPECT_TRUE(results->emptyLabel()->isVisibleTo(window.get()));
                EXPECT_EQ(results->emptyLabel()->text(), QStringLiteral("موردی یافت نشد."));
            } else {
                ASSERT_NO_FATAL_FAILURE(tapRow(results->table(), 0));
                ContentScreen* opened = nullptr;
                EXPECT_TRUE(QTest::qWaitFor([&] { return (opened = bookScreen(QString::fromUtf8(find.firstOpens))); }, kDeadline))
                    << "the first hit opens " << find.firstOpens;
                if (opened) {
                    ASSERT_NO_FATAL_FAILURE(leave(opened));
                }
            }
            ASSERT_NO_FATAL_FAILURE(leave(results));
        }
        ASSERT_NO_FATAL_FAILURE(leave(searcher));
    }
    ASSERT_NO_FATAL_FAILURE(leave(index));
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}
