// Opening a group: no service, one service (runs at once) and several (the
// list screen or the embedded shelf), the page host each leaves, the list
// order and looks, the shelf's touch rules and timers, real clicks from a
// group button to a service's first page, and how long a listed record lives.
#include "PortalFixture.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikWorkflowEngine.h"
#include "pages/Portlet2.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "foundation/Menu.h"
#include "platform/PageHostWindow.h"
#include "platform/PersianFonts.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "portal/BrindleViewController.h"
#include "portal/OldServicesListPage.h"
#include "portal/ServicesListPage.h"
#include "portal/ServicesListTableView.h"
#include "portal/Services.h"
#include "support/SolidTile.h"
#include "toolkit/ProfileMaker.h"
#include "support/Waits.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <QGraphicsOpacityEffect>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

class ServiceListsTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        signUpInStore();
    }
};

QStringList titlesOf(const QList<MobileServiceItemPtr>& services)
{
    QStringList titles;
    for (const auto& s : services)
        titles << s->description();
    return titles;
}

} // namespace

TEST_F(ServiceListsTest, OpeningAGroupByMenuType)
{
    struct Case {
        int menuType;
        int group;
        enum { Nothing, RunsAtOnce, ListScreen, Shelf } expect;
        int services;
    };
    const Case cases[] = {
        {Menu::MENU_TYPE_DOWN, 11, Case::Nothing, 0}, // a group of id 11 with no service: no button, and opening it does nothing
        {Menu::MENU_TYPE_DOWN, 3, Case::RunsAtOnce, 1},
        {Menu::MENU_TYPE_DOWN, 2, Case::ListScreen, 2},
        {Menu::MENU_TYPE_SIMPLE, 1, Case::ListScreen, 3},
        {Menu::MENU_TYPE_LIBRARY, 3, Case::RunsAtOnce, 1},
        {Menu::MENU_TYPE_LIBRARY, 2, Case::Shelf, 2},
        {Menu::MENU_TYPE_CENTER, 2, Case::Nothing, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menuType << " group " << c.group);
        resetProcessState();
        // The sample's groups all hold services; a seventh group holds none.
        writeSettings([&c](QJsonObject& settings) {
            QJsonObject menu = settings.value("menu").toObject();
            QJsonObject section = menu.value("sectionA").toObject();
            section.insert("type", c.menuType);
            menu.insert("sectionA", section);
            settings.insert("menu", menu);
            QJsonArray groups = settings.value("groups").toArray();
            groups.append(QJsonObject { { "id", 11 }, { "title", QStringLiteral("خالی") } });
            settings.insert("groups", groups);
        });
        BrindleViewController* home = launch();
        const int pagesBefore = int(pageCaptions(home->view()).size());
        UIButton* button = nullptr;
        for (UIButton* shown : home->groupItemButtons()) {
            if (shown->tag() == c.group)
                button = shown;
        }
        if (c.services == 0) {
            EXPECT_EQ(button, nullptr);
            EXPECT_EQ(home->groupItemButtons().size(), 6);
            home->gotoServiceListPageNumber(c.group, QStringLiteral("خالی"));
        } else {
            ASSERT_TRUE(button);
            home->gotoServiceListPage(button);
            EXPECT_EQ(home->nameOfService()->text(), button->accessibleName());
        }
        auto* list = home->findChild<OldServicesListPage*>();
        switch (c.expect) {
        case Case::Nothing:
            EXPECT_EQ(list, nullptr);
            EXPECT_EQ(BrindleViewController::getInstance(), home);
            EXPECT_EQ(pageCaptions(home->view()).size(), pagesBefore);
            break;
        case Case::RunsAtOnce:
            EXPECT_EQ(list, nullptr);
            EXPECT_EQ(BrindleViewController::getInstance(), home);
            EXPECT_EQ(pageCaptions(home->view()), QStringList({yeh("جاذبه‌های گردشگری")}));
            break;
        case Case::ListScreen:
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(BrindleViewController::getInstance(), list);
            EXPECT_EQ(home->modalViewController(), list);
            EXPECT_EQ(list->view()->parentWidget(), window->contentView());
            EXPECT_EQ(list->rows().size(), c.services);
            EXPECT_EQ(list->showPlace(), c.group);
            break;
        case Case::Shelf:
            ASSERT_TRUE(home->servicesListPage());
            EXPECT_EQ(home->servicesListPage()->showPlace(), c.group);
            EXPECT_EQ(ServicesListPage::tempCountOfServices(), c.services);
            EXPECT_EQ(home->servicesListTableView()->numberOfRows(), 1);
            EXPECT_EQ(BrindleViewController::getInstance(), home);
            break;
        }
    }
}

TEST_F(ServiceListsTest, ListScreenOrderLooksAndTap)
{
    // Stored after the launch: a store that has rows is not seeded. The icons
    // are a wide red one for "ا", a small blue one for "بب", none for "پپپ".
    BrindleViewController* home = launch();
    storeService(2001, 11, "بب", 1004);
    storeService(2002, 11, "ا", 1004);
    storeService(2003, 11, "پپپ", 1003);
    writeResource("2002.bon", solidPng(QSize(88, 72), Qt::red));
    writeResource("2001.bon", solidPng(QSize(30, 20), Qt::blue));
    home->gotoServiceListPageNumber(11, "اجتماعی");
    auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
    ASSERT_TRUE(list);
    EXPECT_EQ(titlesOf(list->services()), QStringList({"ا", "بب", "پپپ"}));
    EXPECT_EQ(list->captionLabel()->text(), QStringLiteral("اجتماعی"));
    ASSERT_EQ(list->rows().size(), 3);
    // A row is one line of the app font at 22 points, and 25 more.
    const int g = int(QFontMetricsF(PersianFonts::byekan(22)).height() + 25);
    ASSERT_GT(g, 30);
    EXPECT_EQ(list->rows()[0]->frame().height(), g);
    // Each icon stands at the right edge in a square as high as the row or as
    // wide as the icon, the smaller, and keeps its proportions in it.
    const struct {
        int side;
        QColor colour;
    } icons[] = {{g, Qt::red}, {30, Qt::blue}, {0, QColor()}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto* background = list->rows()[row]->findChild<UIImageView*>();
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(background->graphicsEffect());
        EXPECT_EQ(effect ? effect->opacity() : 1.0, row % 2 ? 0.5 : 1.0);
        const QRectF icon = list->iconImages()[row]->frame();
        if (icons[row].side == 0) {
            EXPECT_TRUE(icon.isEmpty());
            continue;
        }
        EXPECT_EQ(icon, QRectF(320 - 4 - icons[row].side, 0, icons[row].side, icons[row].side));
        const QImage drawn = list->rows()[row]->grab().toImage();
        const int x = int(icon.center().x());
        const int y = int(icon.center().y());
        EXPECT_EQ(drawn.pixelColor(x, y), icons[row].colour);
        EXPECT_NE(drawn.pixelColor(x, int(icon.top()) + 1), icons[row].colour) << "stretched to the square";
        // Whole, with the row's own background between it and the screen's edge.
        EXPECT_EQ(drawn.pixelColor(int(icon.right()) - 1, y), icons[row].colour);
        EXPECT_NE(drawn.pixelColor(drawn.width() - 1, y), icons[row].colour) << "the edge cuts it";
    }
    savePng(window.get(), "service-list-phone.png");

    // A tap selects the row (its background turns to the selected picture) and
    // runs its service on the list screen, which stays the host after it is dismissed.
    const QImage selectedPicture = ProfileMaker::bundleImage("menu_item_selected.png");
    ASSERT_FALSE(selectedPicture.isNull());
    auto selectedRows = [&] {
        QList<int> rows;
        for (int row = 0; row < 3; ++row) {
            for (auto* view : list->rows()[row]->findChildren<UIImageView*>()) {
                if (view->image() == selectedPicture && view->isVisibleTo(list->rows()[row]))
                    rows << row;
            }
        }
        return rows;
    };
    EXPECT_EQ(selectedRows(), QList<int>());
    QTest::mouseClick(list->rows()[2], Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(selectedRows(), QList<int>({2}));
    savePng(list->rows()[2], "service-list-selected-row.png");
    EXPECT_EQ(pageCaptions(list->view()), QStringList({yeh("جاذبه‌های گردشگری")}));
    list->backButton()->sendActions(UIButton::Event::TouchUpInside);
    EXPECT_EQ(home->modalViewController(), nullptr);
    EXPECT_EQ(list->view()->parentWidget(), nullptr);
    EXPECT_EQ(BrindleViewController::getInstance(), list);
    // The next opening takes the host back.
    home->gotoServiceListPageNumber(3, "گردشگری");
    EXPECT_EQ(BrindleViewController::getInstance(), home);
}

TEST_F(ServiceListsTest, ShelfTouchRules)
{
    setMenuType(Menu::MENU_TYPE_LIBRARY);
    BrindleViewController* home = launch();
    storeService(2001, 11, "یک", 1004);
    storeService(2002, 11, "دوم", 1002);
    storeService(2003, 11, "سومی", 1003);
    home->gotoServiceListPageNumber(11, "اجتماعی");
    ServicesListTableView* table = home->servicesListTableView();
    ASSERT_EQ(table->numberOfRows(), 2);
    EXPECT_EQ(table->frame().height(), 90 * 2 + 30);
    EXPECT_EQ(home->scrollViewServices()->contentOffset(), QPointF(0, 0)) << "fewer than 5 services: no scroll";
    // Row 0: icons at x 0 and 110 on the board at -10; row 1: one icon at 220 on the board at 100.
    auto iconsOf = [&](int row) {
        QList<qreal> xs;
        for (auto* view : table->cellAt(row)->findChildren<UIImageView*>(QString(), Qt::FindDirectChildrenOnly))
            xs << view->frame().x();
        return xs;
    };
    EXPECT_EQ(iconsOf(0), QList<qreal>({-10, 0, 110}));
    EXPECT_EQ(iconsOf(1), QList<qreal>({100, 220}));
    savePng(window.get(), "shelf-phone.png");

    // The touched icon shrinks to 0.8 and comes back after 0.2 s.
    ASSERT_TRUE(table->touchesBegan(QPointF(50, 20)));
    UIImageView* icon = table->selectedIcon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->frame().size(), QSizeF(88 * 0.8, 72 * 0.8));
    EXPECT_TRUE(QTest::qWaitFor([&] { return icon->frame().size() == QSizeF(88, 72); }, kComesWithinMs));

    struct Touch {
        QPointF at;
        bool selects;
        int newRow;
        const char* page;
    };
    const Touch touches[] = {
        {{230, 20}, false, 0, nullptr},        // row 0, column 2: between boards
        {{150, 110}, false, 0, nullptr},       // row 1, column 1 of a single-icon row
        {{50, 110}, false, 0, nullptr},        // row 1, column 0
        {{50, 20}, true, 0, "اخبار شهری"},      // service 0 (shortest title)
        {{230, 110}, true, 2, "جاذبه‌های گردشگری"},
    };
    for (const Touch& t : touches) {
        SCOPED_TRACE(testing::Message() << t.at.x() << "," << t.at.y());
        ServicesListPage::setNewRow(0);
        const QStringList before = pageCaptions(home->view());
        EXPECT_EQ(table->touchesBegan(t.at), t.selects);
        EXPECT_EQ(ServicesListPage::newRow(), t.newRow);
        EXPECT_EQ(pageCaptions(home->view()), before) << "nothing runs before the touch ends";
        EXPECT_EQ(table->touchesEnded(t.at), t.selects);
        if (t.page)
            EXPECT_EQ(pageCaptions(home->view()).last(), yeh(QString::fromUtf8(t.page)));
        else
            EXPECT_EQ(pageCaptions(home->view()), before);
    }
}

TEST_F(ServiceListsTest, EmbeddedShelfOfFiveScrollsUpIntoPlace)
{
    setMenuType(Menu::MENU_TYPE_LIBRARY);
    BrindleViewController* home = launch();
    for (int i = 0; i < 5; ++i)
        storeService(2001 + i, 11, QString(i + 1, QChar(u'ب')), 1004);
    home->gotoServiceListPageNumber(11, "اجتماعی");
    const int height = 90 * 3 + 30;
    EXPECT_EQ(home->servicesListTableView()->frame(), QRectF(0, 70, 320, height));
    EXPECT_EQ(home->scrollViewServices()->contentSize(), QSizeF(320, height + 80));
    EXPECT_EQ(home->scrollViewServices()->contentOffset(), QPointF(0, height / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return home->scrollViewServices()->contentOffset() == QPointF(0, 0); }, kComesWithinMs));
}

// A finger on a shelf icon: lifted where it went down, the icon's service
// runs; dragged from the icon, the shelf scrolls and nothing runs, whether
// the shelf has room to scroll or not.
TEST_F(ServiceListsTest, AShelfIconRunsOnReleaseAndADragFromItScrolls)
{
    setMenuType(Menu::MENU_TYPE_LIBRARY);
    BrindleViewController* home = launch();
    for (int i = 0; i < 6; ++i)
        storeService(2001 + i, 11, QString(i + 1, QChar(u'ب')), 1004);
    home->gotoServiceListPageNumber(11, "اجتماعی");
    UIScrollView* shelf = home->scrollViewServices();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shelf->contentOffset() == QPointF(0, 0); }, kComesWithinMs));
    ServicesListTableView* table = home->servicesListTableView();
    QWindow* screen = window->windowHandle();
    const QStringList before = pageCaptions(home->view());
    // The first icon of the first row, where the finger goes down.
    const auto icon = [&] { return table->mapTo(window.get(), QPoint(44, 36)); };
    ASSERT_EQ(window->childAt(icon())->parentWidget(), table->cellAt(0));
    auto* touched = qobject_cast<UIImageView*>(window->childAt(icon()));
    ASSERT_TRUE(touched);
    // A touched icon takes a moment to come back to its size.
    const auto iconBack = [&] { return QTest::qWaitFor([&] { return touched->frame().size() == QSizeF(88, 72); }, kComesWithinMs); };

    // Down, then up the shelf by steps: the shelf follows, nothing runs.
    QTest::mousePress(screen, Qt::LeftButton, {}, icon());
    const QPoint start = icon();
    for (int dy = 4; dy <= 60; dy += 4)
        QTest::mouseMove(screen, start - QPoint(0, dy));
    QTest::mouseRelease(screen, Qt::LeftButton, {}, start - QPoint(0, 60));
    EXPECT_EQ(shelf->contentOffset(), QPointF(0, 60)) << "the drag scrolled the shelf";
    EXPECT_EQ(pageCaptions(home->view()), before) << "a drag from an icon runs nothing";

    // A shelf with nothing to scroll: a drag from an icon still runs nothing.
    shelf->setContentOffset(QPointF(0, 0));
    ASSERT_TRUE(iconBack());
    const QSizeF contentSize = shelf->contentSize();
    shelf->setContentSize(shelf->size());
    QTest::mousePress(screen, Qt::LeftButton, {}, icon());
    for (int dx = 4; dx <= 40; dx += 4)
        QTest::mouseMove(screen, icon() + QPoint(dx, 0));
    QTest::mouseRelease(screen, Qt::LeftButton, {}, icon() + QPoint(40, 0));
    EXPECT_EQ(pageCaptions(home->view()), before) << "a drag on a still shelf runs nothing";
    shelf->setContentSize(contentSize);
    ASSERT_TRUE(iconBack());

    // Down and up in place: the icon's service runs on the way up, not before.
    QTest::mousePress(screen, Qt::LeftButton, {}, icon());
    EXPECT_EQ(pageCaptions(home->view()), before) << "a press alone runs nothing";
    EXPECT_EQ(table->selectedIcon()->frame().size(), QSizeF(88 * 0.8, 72 * 0.8)) << "the touched icon shrinks";
    QTest::mouseRelease(screen, Qt::LeftButton, {}, icon());
    ASSERT_EQ(pageCaptions(home->view()).size(), before.size() + 1);
    EXPECT_EQ(pageCaptions(home->view()).last(), yeh(QStringLiteral("اخبار شهری")));
}

// The road a finger takes, clicked on the window as a person would: a group
// button opens its group, a row or a shelf icon runs its service, and the
// service's first page comes up in front.
TEST_F(ServiceListsTest, ClicksFromAGroupButtonToTheFirstPageOfAService)
{
    struct Case {
        const char* what;
        int menuType;
        int group;
        // The row or icon to click once the group is open; none when the group runs at once.
        std::function<QWidget*(BrindleViewController*)> second;
        const char* caption;
    };
    const Case cases[] = {
        {"list screen row", Menu::MENU_TYPE_DOWN, 2,
            [](BrindleViewController*) -> QWidget* {
                auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
                return list && list->rows().size() == 2 ? list->rows()[1] : nullptr;
            },
            "تلفن‌های ضروری"},
        {"shelf icon", Menu::MENU_TYPE_LIBRARY, 2,
            [](BrindleViewController* home) -> QWidget* {
                auto* cell = home->servicesListTableView()->cellAt(0);
                auto icons = cell ? cell->findChildren<UIImageView*>(QString(), Qt::FindDirectChildrenOnly) : QList<UIImageView*>();
                return icons.size() == 3 ? icons[2] : nullptr;  // the board, then the icons at x 0 and 110
            },
            "تلفن‌های ضروری"},
        {"group of one service", Menu::MENU_TYPE_DOWN, 3, nullptr, "جاذبه‌های گردشگری"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProcessState();
        setMenuType(c.menuType);
        BrindleViewController* home = launch();
        ASSERT_TRUE(clickOnScreen(home->groupItemButtons()[c.group - 1]));
        if (c.second) {
            savePng(window.get(), c.menuType == Menu::MENU_TYPE_LIBRARY ? "clicked-group-shelf.png" : "clicked-group-list.png");
            QWidget* second = c.second(home);
            ASSERT_TRUE(second);
            ASSERT_TRUE(clickOnScreen(second));
        }
        PortalViewController* host = BrindleViewController::getInstance();
        ASSERT_TRUE(host);
        Portlet2* page = topPage(host->view());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), yeh(QString::fromUtf8(c.caption)));
        // The page is what a finger now touches.
        QWidget* touched = window->childAt(page->view()->mapTo(window.get(), page->view()->rect().center()));
        EXPECT_TRUE(touched == page->view() || page->view()->isAncestorOf(touched));
    }
}

// A group of one service opened from the home screen with a click: the
// service's list reaches down to the toolbar, and its last row, scrolled
// into sight, stands whole above it.
TEST_F(ServiceListsTest, AOneServiceGroupShowsItsListDownToTheToolbar)
{
    BrindleViewController* home = launch();
    UIButton* button = home->groupItemButtons().value(4);
    ASSERT_TRUE(button);
    home->scrollViewDesk()->setContentOffset(QPointF(button->frame().center().x() - 160, 0));
    ASSERT_TRUE(clickOnScreen(button));
    Portlet2* page = topPage(home->view());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->title(), yeh(QStringLiteral("رویدادهای شهر")));
    auto* table = page->scvMain()->findChild<UITableView*>();
    ASSERT_TRUE(table);
    const auto onWindow = [&](QWidget* view) { return QRect(view->mapTo(window.get(), QPoint(0, 0)), view->size()); };
    const QRect toolbar = onWindow(page->tbrMain());
    EXPECT_EQ(onWindow(table).bottom() + 1, toolbar.top()) << "the list ends at the toolbar";
    const int last = table->numberOfRows() - 1;
    table->scrollToRow(last);
    UITableViewCell* cell = table->cellForRowAtIndexPath(last);
    ASSERT_TRUE(cell);
    savePng(window.get(), "one-service-group-list.png");
    EXPECT_LE(onWindow(cell).bottom() + 1, toolbar.top()) << "the last row stands whole above the toolbar";
    EXPECT_GE(onWindow(cell).top(), onWindow(table).top());
}

// A record run from a list or from the home screen lives as long as a list
// holds it: fifty runs, each from a freshly opened group and each ended with
// the service's own back command, leave only the last group's record and engine.
TEST_F(ServiceListsTest, RecordsRunFromListsGoWithTheirLists)
{
    struct Case {
        const char* what;
        int menuType;
        int group;
        int backCommand;
    };
    const Case cases[] = {
        {"list screen", Menu::MENU_TYPE_DOWN, 2, 2},
        {"shelf", Menu::MENU_TYPE_LIBRARY, 2, 2},
        {"home screen, a group of one", Menu::MENU_TYPE_DOWN, 3, 9},
    };
    constexpr int kRuns = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetProcessState();
        setMenuType(c.menuType);
        BrindleViewController* home = launch();
        std::vector<std::weak_ptr<MobileServiceItem>> records;
        std::vector<std::weak_ptr<NorvikWorkflowEngine>> engines;
        for (int run = 0; run < kRuns; ++run) {
            home->gotoServiceListPageNumber(c.group, QStringLiteral("گروه"));
            PortalViewController* host = BrindleViewController::getInstance();
            if (auto* list = qobject_cast<OldServicesListPage*>(host))
                list->runService(0);
            else if (c.menuType == Menu::MENU_TYPE_LIBRARY) {
                ServicesListPage::setNewRow(0);  // the shelf runs the last touched place
                home->servicesListPage()->runService(0);
            }
            ASSERT_FALSE(Services::services().isEmpty());
            const MobileServiceItemPtr record = Services::services().first();
            ASSERT_TRUE(NorvikModuleRuntime::workflowEnginePtr(record.get())) << run;
            records.push_back(record);
            engines.push_back(NorvikModuleRuntime::workflowEnginePtr(record.get()));
            ASSERT_TRUE(tapToolbar(topPage(host->view()), c.backCommand)) << run;
            if (auto* list = qobject_cast<OldServicesListPage*>(host))
                list->backButton()->sendActions(UIButton::Event::TouchUpInside);
        }
        auto alive = [&] {
            int count = 0;
            for (int run = 0; run < kRuns; ++run)
                count += records[run].expired() && engines[run].expired() ? 0 : 1;
            return count;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive() == 1; }, kComesWithinMs));
        EXPECT_EQ(alive(), 1);
        EXPECT_FALSE(records.back().expired()) << "the last group's list still holds its record";
        EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
    }
}
