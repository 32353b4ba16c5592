// The sample venue map service as a resident reaches it: from the home
// screen's guide group, through the group's list, to the map of the great
// square with its markers, a sight's page, and back to the portal, which
// leaves none of the map's tile threads behind.
#include "PortalFixture.h"

#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "pages/InfoManager.h"
#include "pages/MainViewController.h"
#include "pages/MapPointAnnotation.h"
#include "pages/NorvikMapPage.h"
#include "pages/RootViewController.h"
#include "pages/UIToolbar.h"
#include "platform/TiledMapView.h"
#include "platform/UIButton.h"
#include "portal/BrindleViewController.h"
#include "portal/OldServicesListPage.h"
#include "support/ProcessThreads.h"
#include "support/Waits.h"

#include <QPushButton>
#include <QTest>

namespace {

class VenueMapServiceTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        InfoManager::resetForTesting();
        signUpInStore();
    }
    void TearDown() override
    {
        PortalFixture::TearDown();
        InfoManager::resetForTesting();
    }

    // The engine page on top of the page host's view.
    static Portlet2* topPage(QWidget* view)
    {
        Portlet2* top = nullptr;
        for (QObject* child : view->children()) {
            for (auto* page : child->findChildren<Portlet2*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (page->view() && page->view()->isVisible())
                    top = page;
            }
        }
        return top;
    }
};

} // namespace

TEST_F(VenueMapServiceTest, RunsFromTheHomeScreen)
{
    BrindleViewController* home = launch();
    home->gotoServiceListPageNumber(6, "راهنما");
    auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
    ASSERT_TRUE(list);
    int row = -1;
    for (int i = 0; i < list->services().size(); ++i) {
        if (list->services()[i]->description() == QStringLiteral("نقشه میدان نقش جهان"))
            row = i;
    }
    ASSERT_GE(row, 0) << "the guide group lists no venue map";
    QTest::mouseClick(list->rows()[row], Qt::LeftButton, {}, QPoint(100, 10));

    auto* page = qobject_cast<NorvikMapPage*>(topPage(list->view()));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), yeh(QStringLiteral("نقشه میدان نقش جهان")));
    TiledMapView* map = page->mapViewController()->mainViewController()->mapView();
    EXPECT_TRUE(map->hasTileSource());
    // A thread names itself once it runs, which a loaded machine may delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return threadsNamed("map tiles 1") == 1; }, kComesWithinMs)) << "the tiles decode on threads of their own";
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->annotations().size() == 7 && !map->isAnimating(); }, kComesWithinMs));
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(QLatin1Char('|')).toStdString();

    // A marker opens its sight.
    MapAnnotationPtr bridge;
    for (const MapAnnotationPtr& annotation : map->annotations()) {
        if (static_cast<MapPointAnnotation*>(annotation.get())->pointId() == 7)
            bridge = annotation;
    }
    ASSERT_TRUE(bridge && bridge->layer());
    QTest::mouseClick(map, Qt::LeftButton, {}, bridge->layer()->imageRect(map->coordinateToPixel(bridge->coordinate())).center().toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { Portlet2* top = topPage(list->view()); return top && top != page; }, kComesWithinMs));
    // The caption is the data source's text, as stored (the yeh as the engine reads it).
    EXPECT_EQ(topPage(list->view())->title(), yeh(QStringLiteral("سی و سه پل")));
    savePng(window.get(), "venue-map-sight.png");

    // Back to the map, then its back button ends the service.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map->isAnimating(); }, kComesWithinMs));
    QTest::mouseClick(topPage(list->view())->toolbar()->buttonAt(0), Qt::LeftButton);
    ASSERT_EQ(topPage(list->view()), page);
    savePng(window.get(), "venue-map.png");
    QTest::mouseClick(page->toolbar()->buttonAt(0), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pageCaptions(list->view()).isEmpty(); }, kComesWithinMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return threadsNamed("map tiles 1") == 0; }, kComesWithinMs)) << "leaving the service ends the tile threads";
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(QLatin1Char('|')).toStdString();
}
