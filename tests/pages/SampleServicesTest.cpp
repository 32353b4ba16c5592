// The built-in sample services, each run from the generated sample set on the
// offscreen page host and driven with taps and typing from its first state to
// its end ("backToPortal" or "moduleFinished"). Every page a service shows is
// kept as a picture under the build folder (sample-pages/), and the pages
// are checked for what a person would see: the caption, the rows, the
// pictures, the texts the workflow read back.

#include "PageFixture.h"
#include "RowPageSupport.h"

#include "engine/NorvikPageProvider.h"
#include "engine/NorvikSystemCommandHook.h"
#include "pages/AspectFitImageView.h"
#include "pages/GalleryTableCell.h"
#include "pages/NorvikFormPage.h"
#include "pages/NorvikGalleryPage.h"
#include "pages/NorvikImagePage.h"
#include "pages/InfoManager.h"
#include "pages/MainViewController.h"
#include "pages/MapPointAnnotation.h"
#include "pages/NorvikListviewPage.h"
#include "pages/NorvikMapPage.h"
#include "pages/NorvikMenuPage.h"
#include "pages/NorvikMultiContentPage.h"
#include "pages/NorvikSplashPage.h"
#include "pages/NorvikTablePage.h"
#include "pages/NorvikTreeviewPage.h"
#include "pages/RootViewController.h"
#include "platform/PlatformPaths.h"
#include "platform/TiledMapView.h"
#include "platform/UIImageView.h"
#include "platform/UIScrollView.h"
#include "toolkit/TobrinComboBox.h"
#include "toolkit/TobrinTextBox.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include "platform/WebView.h"
#include "support/PageQuestions.h"
#include "support/Waits.h"
#include <QWheelEvent>

using namespace rowpages;

namespace {

// The engine keeps texts with the Arabic yeh and kaf; a person reads the Persian letters.
QString persian(QString text)
{
    return text.replace(QChar(0x064A), QChar(0x06CC)).replace(QChar(0x0643), QChar(0x06A9));
}

// What the portal does for the two commands that end a service: the
// service's pages leave the host (later, since the command may run from
// inside a page's own event) and the shown-page list empties.
class EndOfService : public NorvikSystemCommandHook {
public:
    void runSystemCommand(const QString& name, const NorvikScopePtr&, NorvikCommandRunner&, MobileServiceItem* item) override
    {
        commands.append(name);
        if (name != QLatin1String("backToPortal") && name != QLatin1String("moduleFinished"))
            return;
        if (auto* provider = NorvikModuleRuntime::pageProvider(item)) {
            for (const auto& shown : provider->getShowedListPages()) {
                auto* page = qobject_cast<Portlet2*>(shown.data());
                if (page && page->view()) {
                    UIView::removeFromSuperview(page->view());
                    page->view()->deleteLater();
                }
            }
            provider->getShowedListPages().clear();
        }
    }
    QStringList commands;
};

constexpr int kDeadline = kComesWithinMs;

} // namespace

class SampleServicesTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
        NorvikSystemCommandHook::install(end);
    }
    void TearDown() override
    {
        NorvikSystemCommandHook::install(nullptr);
        PageTest::TearDown();
    }

    // Starts the built-in service as the portal would. The build generates
    // every sample file, so a missing one is a failure, not a skip.
    bool open(int id)
    {
        const QDir sample(QStringLiteral(BRINDLE_SAMPLE_DIR));
        const QString pages = QStringLiteral("p%1.x").arg(id);
        const QString workflow = QStringLiteral("w%1.x").arg(id);
        for (const QString& name : { pages, workflow, QStringLiteral("d%1.x").arg(id) }) {
            if (!sample.exists(name)) {
                ADD_FAILURE() << "the sample set has no " << name.toStdString();
                return false;
            }
        }
        item->setServerID(id);
        item->setContentType(MobileServiceItem::SERVICE_INTERNAL);
        item->setPageContent(pages);
        item->setWorkflowContent(workflow);
        item->setDataCPath(QStringLiteral("d%1.x").arg(id));
        EXPECT_TRUE(NorvikModuleRuntime::showService(item.get())) << id;
        EXPECT_EQ(failureMessages(), 0) << messages().join(QLatin1Char('|')).toStdString();
        return true;
    }

    // The page a person sees: the topmost page view on the host (a page
    // shown again is raised there, though it keeps its place in the
    // service's shown-page list).
    Portlet2* topPage() const
    {
        const QObjectList stack = host->contentView()->children();
        const QList<Portlet2*> pages = shownPages();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            for (Portlet2* page : pages) {
                if (page->view() == *it && page->view()->isVisible())
                    return page;
            }
        }
        return nullptr;
    }

    // The page in front once it is of the kind and has the caption; null (and a failure) when it never comes.
    template <class Page>
    Page* showing(const QString& caption)
    {
        Page* page = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            page = dynamic_cast<Page*>(topPage());
            return page && persian(page->title()) == persian(caption);
        }, kDeadline);
        Portlet2* front = topPage();
        EXPECT_TRUE(shown) << "waiting for " << caption.toStdString() << "; in front: "
                           << (front ? front->metaObject()->className() : "nothing") << " "
                           << (front ? front->title().toStdString() : std::string());
        return shown ? page : nullptr;
    }

    // A picture of the host as it is now: <build>/tests/sample-pages/<name>.png.
    void snap(const QString& name) const
    {
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/sample-pages");
        QDir().mkpath(folder);
        EXPECT_TRUE(host->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"))) << name.toStdString();
    }

    void tap(int commandId)
    {
        Portlet2* page = topPage();
        ASSERT_TRUE(tapToolbar(page, commandId)) << "no button " << commandId << " on "
                                                 << (page ? page->title().toStdString() : std::string("nothing"));
    }

    // The service ended with the command and every one of its pages left the host.
    void expectEnded(const char* command)
    {
        EXPECT_EQ(end->commands, QStringList({ QLatin1String(command) }));
        EXPECT_TRUE(shownPages().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return host->contentView()->findChildren<Portlet2*>().isEmpty(); }, kDeadline));
        EXPECT_EQ(failureMessages(), 0) << messages().join(QLatin1Char('|')).toStdString();
    }

    // The texts of an article page, in order, as shown.
    static QStringList articleTexts(Portlet2* page)
    {
        QStringList texts;
        for (auto* view : page->scvMain()->findChildren<UITextView*>())
            texts.append(persian(view->text()).remove(QChar(0x200F)).remove(QChar(0x202C)).remove(QChar(0x202B)));
        return texts;
    }
    static int pictureCount(Portlet2* page)
    {
        int count = 0;
        for (auto* view : page->scvMain()->findChildren<UIImageView*>())
            count += view->image().isNull() ? 0 : 1;
        return count;
    }

    std::shared_ptr<EndOfService> end = std::make_shared<EndOfService>();
};

// Bill payment: the form refuses an empty bill id with its message, takes
// typed ids, and the result page shows them.
TEST_F(SampleServicesTest, BillPaymentForm)
{
    ASSERT_TRUE(open(1001));
    auto* form = showing<NorvikFormPage>(QStringLiteral("پرداخت قبوض"));
    ASSERT_TRUE(form);
    snap(QStringLiteral("1001-form"));

    tap(1);
    EXPECT_EQ(messages(), QStringList({ QStringLiteral("وارد کردن شناسه قبض الزامی است.") }));
    closeMessages();
    for (const auto& [name, digits] : { std::pair { "billId", "1234567890" }, std::pair { "payId", "24500" } }) {
        auto* field = qobject_cast<TobrinTextBox*>(form->formElement(QLatin1String(name)));
        ASSERT_TRUE(field) << name;
        QTest::keyClicks(field->lineEdit(), QLatin1String(digits));
    }
    snap(QStringLiteral("1001-form-filled"));
    tap(1);
    ASSERT_TRUE(showing<NorvikMultiContentPage>(QStringLiteral("نتیجه پرداخت")));
    const QString summary = globalText(QStringLiteral("$summary"));
    EXPECT_EQ(persian(summary), QStringLiteral("قبض آب با شناسه 1234567890 و شناسه پرداخت 24500 ثبت شد."));
    snap(QStringLiteral("1001-result"));

    // Another bill: a new form, empty, with the kind picked on the wheel named in the result.
    tap(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topPage() && topPage() != form; }, kDeadline));
    auto* next = showing<NorvikFormPage>(QStringLiteral("پرداخت قبوض"));
    ASSERT_TRUE(next);
    auto* billId = qobject_cast<TobrinTextBox*>(next->formElement(QStringLiteral("billId")));
    ASSERT_TRUE(billId);
    EXPECT_TRUE(billId->text().isEmpty());
    auto* kind = qobject_cast<TobrinComboBox*>(next->formElement(QStringLiteral("kind")));
    ASSERT_TRUE(kind);
    kind->userSelectRow(2, 0);
    for (const auto& [name, digits] : { std::pair { "billId", "55" }, std::pair { "payId", "66" } })
        QTest::keyClicks(qobject_cast<TobrinTextBox*>(next->formElement(QLatin1String(name)))->lineEdit(), QLatin1String(digits));
    tap(1);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return persian(globalText(QStringLiteral("$summary"))) == QStringLiteral("قبض گاز با شناسه 55 و شناسه پرداخت 66 ثبت شد.");
    }, kDeadline));
    tap(2);
    expectEnded("backToPortal");
}

// Emergency numbers: a list from a data source, each row with its number; a
// tap shows the number, the list comes back, and the back command leaves.
TEST_F(SampleServicesTest, EmergencyNumbersList)
{
    ASSERT_TRUE(open(1002));
    auto* list = showing<NorvikListviewPage>(QStringLiteral("تلفن‌های ضروری"));
    ASSERT_TRUE(list);
    ASSERT_GE(list->listItems().size(), 2);
    EXPECT_EQ(list->tv()->numberOfRows(), list->listItems().size());
    snap(QStringLiteral("1002-list"));

    EXPECT_EQ(persian(list->listItems()[1].title()), QStringLiteral("اورژانس: 115"));
    tapRow(list->tv(), 1);
    ASSERT_TRUE(showing<NorvikMultiContentPage>(QStringLiteral("شماره تماس")));
    EXPECT_EQ(persian(globalText(QStringLiteral("$details"))), QStringLiteral("اورژانس: 115"));
    snap(QStringLiteral("1002-number"));
    tap(1);
    ASSERT_TRUE(showing<NorvikListviewPage>(QStringLiteral("تلفن‌های ضروری")));
    tap(2);
    expectEnded("backToPortal");
}

// Sights menu: each row opens its article; the back command returns to the menu.
TEST_F(SampleServicesTest, SightsMenu)
{
    ASSERT_TRUE(open(1003));
    auto* menu = showing<NorvikMenuPage>(QStringLiteral("جاذبه‌های گردشگری"));
    ASSERT_TRUE(menu);
    const QList<ListItems> rows = menu->listItems();
    ASSERT_FALSE(rows.isEmpty());
    snap(QStringLiteral("1003-menu"));
    for (int row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        tapRow(menu->tv(), row);
        ASSERT_TRUE(showing<NorvikMultiContentPage>(rows[row].title()));
        EXPECT_FALSE(articleTexts(topPage()).isEmpty());
        snap(QStringLiteral("1003-sight-%1").arg(row + 1));
        tap(9);
        ASSERT_EQ(showing<NorvikMenuPage>(QStringLiteral("جاذبه‌های گردشگری")), menu);
    }
    tap(9);
    expectEnded("backToPortal");
}

TEST_F(SampleServicesTest, CityNewsArticle)
{
    ASSERT_TRUE(open(1004));
    auto* article = showing<NorvikMultiContentPage>(QStringLiteral("اخبار شهری"));
    ASSERT_TRUE(article);
    EXPECT_TRUE(articleTexts(article).join(QString()).contains(persian(globalText(QStringLiteral("$headline")))));
    snap(QStringLiteral("1004-article"));
    tap(2);
    expectEnded("backToPortal");
}

// Installment planner: the list shows the rows of its permanent table with
// their amounts; the toolbar recomputes the same table (nothing added twice),
// and the back command leaves.
TEST_F(SampleServicesTest, InstallmentPlannerList)
{
    ASSERT_TRUE(open(1005));
    auto* list = showing<NorvikListviewPage>(globalText(QStringLiteral("$summary")));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->listItems().size(), 5);
    EXPECT_EQ(persian(list->listItems()[0].title()), QStringLiteral("قسط اول: ۵۰۰ هزار تومان (پرداخت شده)"));
    EXPECT_EQ(persian(list->listItems()[4].title()), QStringLiteral("خرداد: 750 هزار تومان"));
    EXPECT_EQ(toolbarIds(list), QList<int>({ 1, 9, 3 }));
    snap(QStringLiteral("1005-installments"));

    tap(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return topPage() && topPage() != list; }, kDeadline));
    auto* again = showing<NorvikListviewPage>(QStringLiteral("جمع اقساط: 2700 در 5 قسط"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->listItems().size(), 5);
    tap(9);
    expectEnded("backToPortal");
}

// City districts: opening districts and a street with quarters; a quarter
// tap shows what the data source tells of it; back to the tree, another
// leaf, and the end.
TEST_F(SampleServicesTest, DistrictsTree)
{
    ASSERT_TRUE(open(1006));
    auto* tree = showing<NorvikTreeviewPage>(QStringLiteral("مناطق شهرداری"));
    ASSERT_TRUE(tree);
    auto titles = [tree] {
        QStringList shown;
        for (const auto& node : tree->listItems())
            shown.append(persian(node->Title()));
        return shown;
    };
    EXPECT_EQ(titles(), QStringList({ "منطقه ۱", "منطقه ۳", "منطقه ۵", "منطقه ۶", "ساختمان مرکزی شهرداری" }));
    EXPECT_EQ(toolbarIds(tree), QList<int>({ 9 })) << "the hidden default command has no button";
    snap(QStringLiteral("1006-districts"));

    tapRow(tree->tv(), 1);
    tapRow(tree->tv(), 4);
    EXPECT_EQ(titles(), QStringList({ "منطقه ۱", "منطقه ۳", "محله نقش جهان", "محله بیدآباد", "خیابان چهارباغ",
                            "چهارباغ عباسی", "چهارباغ پایین", "منطقه ۵", "منطقه ۶", "ساختمان مرکزی شهرداری" }));
    tree->tv()->scrollToRow(0);
    snap(QStringLiteral("1006-districts-open"));

    tapRow(tree->tv(), 5);
    auto* quarter = showing<NorvikMultiContentPage>(QStringLiteral("چهارباغ عباسی"));
    ASSERT_TRUE(quarter);
    EXPECT_EQ(globalText(QStringLiteral("$sel")), QStringLiteral("311"));
    const QString info = persian(globalText(QStringLiteral("$info")));
    EXPECT_TRUE(info.startsWith(QStringLiteral("چهارباغ عباسی، خیابان درختکاری‌شده"))) << info.toStdString();
    EXPECT_TRUE(articleTexts(quarter).join(QString()).contains(info));
    snap(QStringLiteral("1006-quarter"));

    tap(1);
    ASSERT_EQ(showing<NorvikTreeviewPage>(QStringLiteral("مناطق شهرداری")), tree);
    tapRow(tree->tv(), 9);
    ASSERT_TRUE(showing<NorvikMultiContentPage>(QStringLiteral("ساختمان مرکزی شهرداری")));
    tap(9);
    expectEnded("moduleFinished");
}

// Sights gallery: six pictures in three columns; a touch on the second one
// opens it on a page that zooms; back to the gallery and out.
TEST_F(SampleServicesTest, SightsGalleryAndZoomablePicture)
{
    ASSERT_TRUE(open(1007));
    auto* gallery = showing<NorvikGalleryPage>(QStringLiteral("گالری دیدنی‌ها"));
    ASSERT_TRUE(gallery);
    ASSERT_EQ(gallery->listItems().size(), 6);
    EXPECT_EQ(gallery->tv()->numberOfRows(), 2);
    for (const auto& sight : gallery->listItems())
        EXPECT_FALSE(sight->iconImg().isNull()) << sight->title().toStdString();
    snap(QStringLiteral("1007-gallery"));

    const int w = GalleryTableCell::columnWidth(3);
    QTest::mouseClick(gallery->tv(), Qt::LeftButton, {}, QPoint(w + w / 2, int(gallery->tv()->rectForRow(0).top() + 30)));
    auto* photo = showing<NorvikImagePage>(QStringLiteral("سی و سه پل"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(globalText(QStringLiteral("$pic")), QStringLiteral("sight2.png"));
    EXPECT_EQ(photo->getImage().size(), QSize(240, 166));
    EXPECT_EQ(photo->maximumZoomScale(), 4.0);
    snap(QStringLiteral("1007-photo"));

    // Ctrl and the wheel zoom as two fingers would.
    AspectFitImageView* view = photo->viewForZoomingInScrollView();
    ASSERT_TRUE(view);
    QWheelEvent wheel(QPointF(160, 150), view->mapToGlobal(QPointF(160, 150)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &wheel);
    EXPECT_GT(photo->zoomScale(), 1.0);
    snap(QStringLiteral("1007-photo-zoomed"));

    tap(1);
    ASSERT_EQ(showing<NorvikGalleryPage>(QStringLiteral("گالری دیدنی‌ها")), gallery);
    tap(9);
    expectEnded("backToPortal");
}

// Bus lines: the table in the web view, its head, six lines and the note row, within the page's width.
TEST_F(SampleServicesTest, BusLinesTable)
{
    ASSERT_TRUE(open(1008));
    auto* table = showing<NorvikTablePage>(QStringLiteral("خطوط اتوبوس"));
    ASSERT_TRUE(table);
    WebView* web = table->webView();
    ASSERT_TRUE(web);
    auto ask = [web](const QString& script) { return askPage(web, script); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return ask(QStringLiteral("!!document.getElementById('tb1')")).toBool(); }, kDeadline));
    EXPECT_EQ(ask(QStringLiteral("document.getElementById('tb1').rows.length")).toInt(), 8);
    EXPECT_EQ(persian(ask(QStringLiteral("document.getElementById('tb1').rows[1].cells[1].textContent")).toString()),
        QStringLiteral("امام حسین – کاوه"));
    EXPECT_TRUE(QTest::qWaitFor([web] {
        const QImage shot = web->grab().toImage();
        for (int y = 0; y < shot.height(); y += 2) {
            for (int x = 0; x < shot.width(); x += 2) {
                if (qGray(shot.pixel(x, y)) < 60)
                    return true;
            }
        }
        return false;
    }, kComesWithinMs));
    // The table fits the page beside its scroll bar: nothing to scroll sideways, every cell whole in view.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ask(kTableFitsPageScript).toBool(); }, kDeadline))
        << "the page is " << ask(QStringLiteral("document.documentElement.scrollWidth")).toInt() << " wide in a view of "
        << ask(QStringLiteral("document.documentElement.clientWidth")).toInt();
    snap(QStringLiteral("1008-bus-lines"));
    tap(9);
    expectEnded("moduleFinished");
}

// History: an article of text and pictures, then a text page with pictures, and back.
TEST_F(SampleServicesTest, HistoryArticleWithPictures)
{
    ASSERT_TRUE(open(1009));
    auto* history = showing<NorvikMultiContentPage>(QStringLiteral("تاریخچه اصفهان"));
    ASSERT_TRUE(history);
    EXPECT_EQ(pictureCount(history), 2);
    const QStringList texts = articleTexts(history);
    ASSERT_EQ(texts.size(), 4) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("اصفهان، نصف جهان"));
    snap(QStringLiteral("1009-history"));
    history->scvMain()->setContentOffset(QPointF(0, history->scvMain()->contentSize().height() - 200));
    snap(QStringLiteral("1009-history-end"));

    tap(1);
    auto* river = showing<NorvikMultiContentPage>(QStringLiteral("زاینده‌رود و پل‌ها"));
    ASSERT_TRUE(river);
    EXPECT_EQ(pictureCount(river), 2);
    EXPECT_EQ(articleTexts(river).size(), 3);
    EXPECT_TRUE(articleTexts(river).first().endsWith(QStringLiteral("می‌گذرد.")));
    for (auto* block : river->scvMain()->findChildren<UITextView*>())
        EXPECT_LE(textInkHeight(*block), block->frame().height()) << persian(block->text()).toStdString();
    snap(QStringLiteral("1009-river"));
    tap(1);
    ASSERT_EQ(showing<NorvikMultiContentPage>(QStringLiteral("تاریخچه اصفهان")), history);
    tap(9);
    expectEnded("backToPortal");
}

// City map: the opening picture moves on by itself to the zoomable map.
TEST_F(SampleServicesTest, SplashThenCityMap)
{
    ASSERT_TRUE(open(1010));
    auto* splash = dynamic_cast<NorvikSplashPage*>(topPage());
    ASSERT_TRUE(splash);
    ASSERT_TRUE(splash->imgView());
    EXPECT_FALSE(splash->imgView()->image().isNull());
    snap(QStringLiteral("1010-splash"));

    auto* map = showing<NorvikImagePage>(QStringLiteral("نقشه شهر"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->getImage().size(), QSize(480, 640));
    EXPECT_EQ(map->maximumZoomScale(), 4.0);
    snap(QStringLiteral("1010-map"));
    tap(9);
    expectEnded("moduleFinished");
}

// The venue map: the sights around the great square as markers on the city's
// tiles. The mosque's marker shows its name; a tap on another marker opens
// that sight, the layers button lists them all, and button 0 leaves.
TEST_F(SampleServicesTest, VenueMapMarkersListAndDetails)
{
    InfoManager::resetForTesting();
    if (!open(1011))
        GTEST_SKIP() << "service 1011 is not in the sample set";
    auto* page = showing<NorvikMapPage>(QStringLiteral("نقشه میدان نقش جهان"));
    ASSERT_TRUE(page && page->mapViewController());
    TiledMapView* map = page->mapViewController()->mainViewController()->mapView();
    ASSERT_TRUE(map->hasTileSource());
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->annotations().size() == 7 && !map->isAnimating(); }, kDeadline));
    map->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->pendingTileCount() == 0; }, kDeadline));
    EXPECT_NEAR(map->centerCoordinate().latitude, 32.6544, 1e-6);
    EXPECT_EQ(toolbarIds(page), QList<int>({ 0, 1 }));
    snap(QStringLiteral("1011-map"));

    auto marker = [&](int pointId) {
        for (const MapAnnotationPtr& annotation : map->annotations()) {
            if (static_cast<MapPointAnnotation*>(annotation.get())->pointId() == pointId && annotation->layer())
                return annotation->layer()->imageRect(map->coordinateToPixel(annotation->coordinate())).center().toPoint();
        }
        ADD_FAILURE() << "no marker of point " << pointId;
        return QPoint();
    };
    QTest::mouseClick(map, Qt::LeftButton, {}, marker(5));
    auto* detail = showing<NorvikMultiContentPage>(QStringLiteral("کاخ چهلستون"));
    ASSERT_TRUE(detail);
    EXPECT_TRUE(articleTexts(detail).join(QString()).contains(QStringLiteral("بیست ستون")));
    snap(QStringLiteral("1011-detail"));
    tap(9);
    ASSERT_TRUE(showing<NorvikMapPage>(QStringLiteral("نقشه میدان نقش جهان")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map->isAnimating(); }, kDeadline));
    EXPECT_EQ(map->zoom(), MainViewController::kInitialZoom + 1);
    map->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return map->pendingTileCount() == 0; }, kDeadline));
    snap(QStringLiteral("1011-map-zoomed"));

    tap(1);
    auto* list = showing<NorvikListviewPage>(QStringLiteral("بناهای میدان"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->listItems().size(), 7);
    snap(QStringLiteral("1011-list"));
    tapRow(list->tv(), 6);
    ASSERT_TRUE(showing<NorvikMultiContentPage>(QStringLiteral("سی و سه پل")));
    tap(9);
    ASSERT_TRUE(showing<NorvikMapPage>(QStringLiteral("نقشه میدان نقش جهان")));
    tap(0);
    expectEnded("backToPortal");
    InfoManager::resetForTesting();
}
