// The city guide: its three files read from bytes, the list rules (children
// before units, neither gives an empty list, broken files give nothing), the
// details text, the search over the search file's records in scope, and the
// screens on the sample set driven by taps (pictures in content-pictures/).
#include "ContentScreenFixture.h"

#include "content/CityDBContentPage.h"
#include "content/CityDBListPage.h"
#include "content/CityDBSearchPage.h"
#include "content/CityInfoManager.h"
#include "content/MnuManager.h"
#include "gen/CityGuideGenerator.h"
#include "pages/UITableView.h"
#include "platform/PickerView.h"
#include "platform/ScrollingTextView.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "platform/UITextView.h"

#include <QLineEdit>
#include <QTest>

namespace {

// Two top-level categories: 1 with the children 3 (units) and 4 (children
// and units: the children win), 2 with units of its own; 5 under 4 has
// neither children nor units.
QList<CityGuideCategory> categories()
{
    return {
        { 1, -1, QStringLiteral("اماکن") },
        { 2, -1, QStringLiteral("موزه‌ها") },
        { 3, 1, QStringLiteral("مساجد") },
        { 4, 1, QStringLiteral("پل‌ها") },
        { 5, 4, QStringLiteral("پل‌های کهنه") },
    };
}

QStringList titlesOf(const QList<citydb::MnuItem>& items)
{
    QStringList titles;
    for (const citydb::MnuItem& item : items)
        titles.append(item.title);
    return titles;
}

QStringList namesOf(const QList<citydb::CityInfoItem>& units)
{
    QStringList names;
    for (const citydb::CityInfoItem& unit : units)
        names.append(unit.UnitName);
    return names;
}

} // namespace

class CityGuideTest : public ContentScreenTest {
protected:
    void installGuide(const QList<CityGuideSearchRecord>& search)
    {
        useFixtureResources();
        installResource(QStringLiteral("mnu.bin"), buildCityMenuFile(categories()));
        installResource(QStringLiteral("3i.bin"),
            buildCityUnitFile({ { 1, QStringLiteral("مسجد امام"), QStringLiteral("031-1"), QStringLiteral("میدان") },
                { 2, QStringLiteral("مسجد حکیم"), QString(), QStringLiteral("بازار") } }));
        installResource(QStringLiteral("4i.bin"), buildCityUnitFile({ { 3, QStringLiteral("مسجد پل"), QString(), QString() } }));
        // The second unit is written with the Arabic yeh and kaf.
        installResource(QStringLiteral("2i.bin"),
            buildCityUnitFile({ { 4, QStringLiteral("موزه مسجد"), QStringLiteral("031-2"), QString() },
                { 5, QStringLiteral("خانه كاشاني"), QString(), QString() } }));
        installResource(QStringLiteral("fi.bin"), buildCitySearchFile(search));
    }
};

TEST_F(CityGuideTest, ListsShowChildrenBeforeUnits)
{
    installGuide({});
    struct Case {
        int parent;
        QStringList rows;
        bool units;
    };
    const Case cases[] = {
        { -1, { "اماکن", "موزه‌ها" }, false },
        { 1, { "مساجد", "پل‌ها" }, false },
        { 3, { "مسجد امام", "مسجد حکیم" }, true },
        { 4, { "پل‌های کهنه" }, false },
        { 5, {}, false },
        { 2, { "موزه مسجد", "خانه كاشاني" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parent);
        CityDBListPage list(QStringLiteral("راهنما"));
        list.setParentId(c.parent);
        list.setInitial();
        EXPECT_EQ(list.cityDBTitles(), c.rows);
        EXPECT_EQ(list.infoItems().isEmpty(), !c.units);
        EXPECT_EQ(list.menuItems().isEmpty(), c.units || c.rows.isEmpty());
    }
    const QList<citydb::CityInfoItem> units = CityInfoManager(3).getItems();
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[1].ID, 2);
    EXPECT_EQ(units[1].Phone, QString());
    EXPECT_EQ(units[1].ADDR, QStringLiteral("بازار"));
    EXPECT_EQ(units[1].ID_menu, 3);
}

TEST_F(CityGuideTest, BrokenFilesReadAsNothing)
{
    const QByteArray menu = buildCityMenuFile(categories());
    const QByteArray unitsFile = buildCityUnitFile({ { 1, QStringLiteral("الف"), QStringLiteral("1"), QStringLiteral("ب") } });
    EXPECT_EQ(titlesOf(MnuManager::loadFromFile(menu)).size(), 5);
    EXPECT_TRUE(MnuManager::loadFromFile({}).isEmpty());
    EXPECT_TRUE(MnuManager::loadFromFile(menu.left(menu.size() - 1)).isEmpty()) << "a short last title";
    EXPECT_TRUE(MnuManager::loadFromFile(menu.left(10)).isEmpty());
    EXPECT_TRUE(MnuManager::loadFromFile(QByteArray::fromHex("00000000")).isEmpty());
    EXPECT_TRUE(MnuManager::loadFromFile(QByteArray::fromHex("ffffffff")).isEmpty()) << "a negative count";
    EXPECT_EQ(CityInfoManager::loadFromFile(7, unitsFile).size(), 1);
    EXPECT_TRUE(CityInfoManager::loadFromFile(7, unitsFile.left(unitsFile.size() - 2)).isEmpty());
    EXPECT_TRUE(CityInfoManager::loadFromFile(7, QByteArray::fromHex("ffffff7f")).isEmpty()) << "a count past the end";

    // The search file keeps the records read before the first short one.
    const QByteArray search = buildCitySearchFile({ { 3, 1 }, { 4, 1 }, { 2, 2 } });
    EXPECT_EQ(CityDBSearchPage::readSearchRecords(search).size(), 3);
    const auto cut = CityDBSearchPage::readSearchRecords(search.left(search.size() - 2));
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut[1].category, 4);
    EXPECT_TRUE(CityDBSearchPage::readSearchRecords({}).isEmpty());

    // A missing category file gives an empty list screen.
    useFixtureResources();
    CityDBListPage list(QStringLiteral("راهنما"));
    list.setParentId(-1);
    list.setInitial();
    EXPECT_TRUE(list.cityDBTitles().isEmpty());
}

TEST_F(CityGuideTest, DetailsLeaveOutEmptyFields)
{
    const QString rle(QChar(0x202B));
    struct Case {
        const char* what;
        citydb::CityInfoItem unit;
        QString text;
    };
    const Case cases[] = {
        { "all three", { 1, "هتل", "031-5", "چهارباغ", 2 }, rle + "نام: هتل\nشماره تماس: 031-5\nآدرس: چهارباغ" },
        { "no phone", { 1, "هتل", "", "چهارباغ", 2 }, rle + "نام: هتل\nآدرس: چهارباغ" },
        { "no address", { 1, "هتل", "031-5", "", 2 }, rle + "نام: هتل\nشماره تماس: 031-5\n" },
        { "nothing", { 1, "", "", "", 2 }, rle },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CityDBContentPage::detailsText(c.unit), c.text) << c.what;
}

TEST_F(CityGuideTest, SearchScansTheRecordsInScope)
{
    // Category 3 is listed twice; category 9 has no unit file.
    installGuide({ { 3, 1 }, { 4, 1 }, { 9, 1 }, { 2, 2 }, { 3, 1 } });
    struct Case {
        const char* query;
        std::optional<int> root;
        QStringList names;
    };
    const Case cases[] = {
        { "مسجد", std::nullopt, { "مسجد امام", "مسجد حکیم", "مسجد پل", "موزه مسجد", "مسجد امام", "مسجد حکیم" } },
        { "مسجد", 1, { "مسجد امام", "مسجد حکیم", "مسجد پل", "مسجد امام", "مسجد حکیم" } },
        { "مسجد", 2, { "موزه مسجد" } },
        { "حکیم", std::nullopt, { "مسجد حکیم", "مسجد حکیم" } },
        // The Arabic and Persian forms of yeh and kaf (and the alef maksura) are one letter.
        { "حكيم", std::nullopt, { "مسجد حکیم", "مسجد حکیم" } },
        { "کاشانی", std::nullopt, { "خانه كاشاني" } },
        { "كاشانى", 2, { "خانه كاشاني" } },
        { "كاشاني", 1, {} },
        // Otherwise literal: a blank the names do not hold finds nothing.
        { "امام ", std::nullopt, {} },
        { "", std::nullopt, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(namesOf(CityDBSearchPage::findUnits(QString::fromUtf8(c.query), c.root)), c.names) << c.query;
}

TEST_F(CityGuideTest, SearchScreenTakesTheScopeFromTheWheel)
{
    installGuide({ { 3, 1 }, { 4, 1 }, { 2, 2 } });
    auto* page = new CityDBSearchPage();
    page->showOnView(hostView());
    PickerView* picker = page->pickerView();
    ASSERT_EQ(picker->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(picker->titleForRow(0, 0), QStringLiteral("همه موارد"));
    EXPECT_EQ(picker->titleForRow(2, 0), QStringLiteral("موزه‌ها"));

    // The scope rows are 70 points high: a tap one row below the band takes the next row.
    EXPECT_EQ(picker->rowHeight(0), 70);
    const int centre = picker->height() / 2;
    typeText(page->textField()->lineEdit(), QStringLiteral("مسجد"));
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() / 2, centre + 70));
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() / 2, centre + 70));
    ASSERT_EQ(picker->selectedRowInComponent(0), 2);
    savePicture(QStringLiteral("guide-search-scope"));
    tap(page->actionButton());
    auto* results = only<CityDBListPage>();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->cityDBTitles(), QStringList { QStringLiteral("موزه مسجد") });
    tapBack(results);

    // A tap two rows above the band takes that row.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() / 2, centre - 2 * 70));
    ASSERT_EQ(picker->selectedRowInComponent(0), 0);
    tap(page->actionButton());
    results = only<CityDBListPage>();
    ASSERT_TRUE(results);
    EXPECT_EQ(results->cityDBTitles().size(), 4);
    tapRow(results->table(), 2);
    auto* details = only<CityDBContentPage>();
    ASSERT_TRUE(details);
    EXPECT_EQ(details->cityInfo().UnitName, QStringLiteral("مسجد پل"));
    tapBack(details);
    tapBack(results);
    EXPECT_EQ(shown<ContentScreen>(), QList<ContentScreen*> { page });
}

TEST_F(CityGuideTest, SampleGuideWalksFromCategoriesToDetails)
{
    auto* list = new CityDBListPage(QStringLiteral("راهنمای شهر"));
    list->setParentId(-1);
    list->setInitial();
    list->showOnView(hostView());
    const QList<citydb::MnuItem> roots = MnuManager().getItems(-1);
    ASSERT_FALSE(roots.isEmpty());
    EXPECT_EQ(list->cityDBTitles(), titlesOf(roots));
    savePicture(QStringLiteral("guide-categories"));

    tapRow(list->table(), 0);
    auto* children = shown<CityDBListPage>().value(1);
    ASSERT_TRUE(children);
    EXPECT_EQ(children->view()->parentWidget(), list->view());
    EXPECT_FALSE(children->menuItems().isEmpty());
    savePicture(QStringLiteral("guide-children"));

    tapRow(children->table(), 0);
    auto* units = shown<CityDBListPage>().value(2);
    ASSERT_TRUE(units);
    ASSERT_FALSE(units->infoItems().isEmpty());
    savePicture(QStringLiteral("guide-units"));

    tapRow(units->table(), 0);
    auto* details = only<CityDBContentPage>();
    ASSERT_TRUE(details);
    // The first mosque of data/cityguide.json, as a reader sees it.
    // The number is isolated so that it reads left to right in the Persian line.
    EXPECT_EQ(details->text()->text(), QChar(0x202B) + QStringLiteral("نام: مسجد امام\nشماره تماس: ") + QChar(0x2066)
            + QStringLiteral("۰۳۱-۳۲۲۲۰۰۰۱") + QChar(0x2069) + QStringLiteral("\nآدرس: میدان نقش جهان، ضلع جنوبی"));
    savePicture(QStringLiteral("guide-details"));

    tapBack(details);
    tapBack(units);
    tapBack(children);
    EXPECT_EQ(shown<ContentScreen>(), QList<ContentScreen*> { list });
    tapBack(list);
    EXPECT_TRUE(hostView()->findChildren<ContentScreen*>().isEmpty());
}

TEST_F(CityGuideTest, SampleGuideSearch)
{
    auto* page = new CityDBSearchPage();
    page->showOnView(hostView());
    struct Case {
        const char* query;
        QStringList names;
        const char* picture;
    };
    // Every unit of data/cityguide.json whose name holds the query, in the guide's order.
    const Case cases[] = {
        { "پل", { "سی و سه پل", "پل خواجو", "پل شهرستان", "پل جویی", "ایستگاه مترو سی و سه پل" }, "guide-search-results" },
        // Typed with the Arabic kaf and yeh, found as the guide writes it with the Persian ones.
        { "كاشاني", { "بیمارستان کاشانی" }, nullptr },
        { "زرافه", {}, "guide-search-nothing" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        QLineEdit* field = page->textField()->lineEdit();
        field->clear();
        typeText(field, QString::fromUtf8(c.query));
        if (c.names.size() > 1)
            savePicture(QStringLiteral("guide-search"));
        tap(page->actionButton());
        auto* results = only<CityDBListPage>();
        ASSERT_TRUE(results);
        EXPECT_EQ(results->cityDBTitles(), c.names);
        ASSERT_TRUE(results->emptyLabel());
        // Nothing found says so in the results area; found rows hide the notice.
        EXPECT_EQ(results->emptyLabel()->isVisibleTo(host.get()), c.names.isEmpty());
        EXPECT_EQ(results->emptyLabel()->text(), QStringLiteral("موردی یافت نشد."));
        if (c.picture)
            savePicture(QString::fromUtf8(c.picture));
        tapBack(results);
        flushDeletes();
    }
}
