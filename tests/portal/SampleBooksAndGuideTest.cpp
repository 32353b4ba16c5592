// The sample build's library and city-guide services: their menu rows run the
// five book and guide commands, which open the books (after their cover) and
// the guide over the home screen. Pictures of the window go with the other
// portal pictures.
#include "PortalFixture.h"

#include "content/BooksSplashPage.h"
#include "content/CityDBListPage.h"
#include "content/CityDBSearchPage.h"
#include "content/ContentScreen.h"
#include "foundation/DatabaseHelper.h"
#include "pages/NorvikMenuPage.h"
#include "platform/PlatformPaths.h"
#include "platform/UIButton.h"
#include "platform/UIView.h"
#include "portal/BrindleViewController.h"
#include "portal/MobileServiceRunner.h"
#include "support/Waits.h"

#include <QPointer>
#include <QTest>

namespace {

// Drives the sample build's library and city-guide services through their menus and checks which
// content screen each row brings up. SetUp signs up and launches the home screen, then points the
// resources folder at the sample set, so that folder is in place before any row is tapped. Each
// test opens a service by id with openService, taps rows with tapRow and finds the screen that
// opened. It then presses that screen's back button and waits on a QPointer until the screen is
// deleted, so the next row starts from the menu again.
class SampleBooksAndGuideTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        signUpInStore();
        home = launch();
        // The launch's copy leaves the books out; they are read from the sample set itself.
        PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    }

    NorvikMenuPage* openService(int id)
    {
        EXPECT_TRUE(MobileServiceRunner::showService(DatabaseHelper().getServiceItem(id)));
        // The service's menu is taken to be the last NorvikMenuPage under the host view; it is
        // null if none was made, so callers assert on it.
        const auto menus = hostView()->findChildren<NorvikMenuPage*>();
        return menus.isEmpty() ? nullptr : menus.last();
    }

    static void tapRow(UITableView* table, int row)
    {
        UITableViewCell* cell = table->cellForRowAtIndexPath(row);
        // ASSERT_TRUE in a void helper only returns from tapRow, so the calling test keeps running
        // after a missing cell.
        ASSERT_TRUE(cell);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    }

    template <class Screen>
    Screen* onScreen() const
    {
        for (Screen* screen : window->findChildren<Screen*>()) {
            // One type may have several screens in the window; only the first, in findChildren
            // order, that is visible to the window is returned.
            if (screen->view()->isVisibleTo(window.get()))
                return screen;
        }
        return nullptr;
    }

    BrindleViewController* home = nullptr;
};

} // namespace

TEST_F(SampleBooksAndGuideTest, LibraryRowsOpenTheThreeBooks)
{
    NorvikMenuPage* library = openService(1016);
    ASSERT_TRUE(library);
    ASSERT_EQ(library->tv()->numberOfRows(), 3);
    // The class name each row's index screen must have, in row order, read through its
    // meta-object.
    const char* const indexes[] = { "VerselinIndex", "NahjIndex", "SahifeBook" };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        tapRow(library->tv(), row);
        auto* splash = hostView()->findChild<BooksSplashPage*>();
        ASSERT_TRUE(splash);
        // The QPointer turns null once the index screen is deleted, which the wait after the back
        // click relies on.
        QPointer<ContentScreen> index = splash->index();
        ASSERT_TRUE(index);
        EXPECT_STREQ(index->metaObject()->className(), indexes[row]);
        // The index shows only after the cover, so the wait allows the splash time plus the usual
        // margin.
        ASSERT_TRUE(QTest::qWaitFor([&] { return index->view()->isVisibleTo(window.get()); }, BooksSplashPage::kSplashMs + kComesWithinMs));
        if (row == 0)
            savePng(window.get(), QStringLiteral("library-poems.png"));
        QTest::mouseClick(index->backButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !index; }, kComesWithinMs));
    }
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

TEST_F(SampleBooksAndGuideTest, GuideRowsOpenTheCategoriesAndTheSearch)
{
    NorvikMenuPage* guide = openService(1017);
    ASSERT_TRUE(guide);
    ASSERT_EQ(guide->tv()->numberOfRows(), 2);

    tapRow(guide->tv(), 0);
    auto* categories = onScreen<CityDBListPage>();
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->parentId(), -1);
    // The home screen lies below the status bar: the guide takes its size, toolbar and all.
    EXPECT_EQ(categories->view()->frame(), QRectF(QPointF(0, 0), hostView()->size()));
    EXPECT_EQ(categories->tbrMain()->frame().bottom(), hostView()->height());
    EXPECT_FALSE(categories->cityDBTitles().isEmpty());
    savePng(window.get(), QStringLiteral("guide-categories.png"));
    // The raw pointer would dangle once the screen is deleted; this QPointer copy is what tells
    // when the screen is gone.
    QPointer<CityDBListPage> gone = categories;
    QTest::mouseClick(categories->backButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gone; }, kComesWithinMs));

    tapRow(guide->tv(), 1);
    auto* search = onScreen<CityDBSearchPage>();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->view()->parentWidget(), hostView());
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}
