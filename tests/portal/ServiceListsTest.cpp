// Opening a group: no service, one service (runs at once) and several (the
// list screen or the embedded shelf), the page host each leaves, the list
// order and looks, and the shelf's touch rules and timers.
#include "PortalFixture.h"

#include "engine/NorvikModuleRuntime.h"
#include "foundation/Menu.h"
#include "platform/PageHostWindow.h"
#include "platform/UIButton.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "portal/BrindleViewController.h"
#include "portal/OldServicesListPage.h"
#include "portal/ServicesListPage.h"
#include "portal/ServicesListTableView.h"

#include <QGraphicsOpacityEffect>
#include <QTest>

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
        {Menu::MENU_TYPE_DOWN, 5, Case::Nothing, 0},
        {Menu::MENU_TYPE_DOWN, 3, Case::RunsAtOnce, 1},
        {Menu::MENU_TYPE_DOWN, 2, Case::ListScreen, 2},
        {Menu::MENU_TYPE_SIMPLE, 1, Case::ListScreen, 2},
        {Menu::MENU_TYPE_LIBRARY, 3, Case::RunsAtOnce, 1},
        {Menu::MENU_TYPE_LIBRARY, 2, Case::Shelf, 2},
        {Menu::MENU_TYPE_CENTER, 2, Case::Nothing, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "menu " << c.menuType << " group " << c.group);
        resetProcessState();
        setMenuType(c.menuType);
        BrindleViewController* home = launch();
        const int pagesBefore = int(pageCaptions(home->view()).size());
        home->gotoServiceListPage(home->groupItemButtons()[c.group - 1]);
        EXPECT_EQ(home->nameOfService()->text(), home->groupItemButtons()[c.group - 1]->accessibleName());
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
    // Stored after the launch: a store that has rows is not seeded.
    BrindleViewController* home = launch();
    storeService(2001, 5, "بب", 1004);
    storeService(2002, 5, "ا", 1004);
    storeService(2003, 5, "پپپ", 1003);
    home->gotoServiceListPageNumber(5, "اجتماعی");
    auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
    ASSERT_TRUE(list);
    EXPECT_EQ(titlesOf(list->services()), QStringList({"ا", "بب", "پپپ"}));
    EXPECT_EQ(list->captionLabel()->text(), QStringLiteral("اجتماعی"));
    ASSERT_EQ(list->rows().size(), 3);
    for (int row = 0; row < 3; ++row) {
        auto* background = list->rows()[row]->findChild<UIImageView*>();
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(background->graphicsEffect());
        EXPECT_EQ(effect ? effect->opacity() : 1.0, row % 2 ? 0.5 : 1.0) << row;
        // Icons stand at the right edge as squares of the row height.
        const QRectF icon = list->iconImages()[row]->frame();
        EXPECT_EQ(icon.right(), 320);
        EXPECT_EQ(icon.width(), icon.height());
    }
    savePng(window.get(), "service-list-phone.png");

    // A tap runs the row's service on the list screen, which stays the host after it is dismissed.
    QTest::mouseClick(list->rows()[2], Qt::LeftButton, {}, QPoint(100, 10));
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
    storeService(2001, 5, "یک", 1004);
    storeService(2002, 5, "دوم", 1002);
    storeService(2003, 5, "سومی", 1003);
    home->gotoServiceListPageNumber(5, "اجتماعی");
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
    QTRY_COMPARE(icon->frame().size(), QSizeF(88, 72));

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
        storeService(2001 + i, 5, QString(i + 1, QChar(u'ب')), 1004);
    home->gotoServiceListPageNumber(5, "اجتماعی");
    const int height = 90 * 3 + 30;
    EXPECT_EQ(home->servicesListTableView()->frame(), QRectF(0, 70, 320, height));
    EXPECT_EQ(home->scrollViewServices()->contentSize(), QSizeF(320, height + 80));
    EXPECT_EQ(home->scrollViewServices()->contentOffset(), QPointF(0, height / 2));
    QTRY_COMPARE(home->scrollViewServices()->contentOffset(), QPointF(0, 0));
}
