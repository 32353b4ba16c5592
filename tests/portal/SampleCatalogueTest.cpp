// The catalogue of the sample build against the sample portal server, as a
// user meets it, by taps: a fresh launch announces the server's new service
// and the later version of a shipped one; the notice opens the list; the new
// service installs into a group the server adds, and runs; the service
// management service updates the other one, which then shows its new text;
// after a restart nothing is announced and both are still there; the
// installed services screen removes the new one, and the next launch
// announces it again.
#include "CatalogueFixture.h"

#include "foundation/DatabaseHelper.h"
#include "pages/NorvikListviewPage.h"
#include "pages/NorvikMenuPage.h"
#include "pages/Portlet2.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "pages/UIToolbar.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "portal/AvailableServices.h"
#include "portal/BrindleViewController.h"
#include "portal/NewServices.h"
#include "portal/OldServicesListPage.h"
#include "server/PortalServer.h"

#include <QTemporaryDir>
#include <QWheelEvent>
#include <QTest>

namespace {

const QString kInstalled = QStringLiteral("دریافت انجام شد");

class SampleCatalogueTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ASSERT_TRUE(serverState.isValid());
        server = std::make_unique<PortalServer>(serverState.path(), PortalServer::defaultContentFolder());
        ASSERT_NE(server->listen(0), 0);
        writeSettings([&](QJsonObject& s) { s.insert("defURL", server->url(QStringLiteral("/Systems/ServiceList.aspx"))); });
        signUpInStore();
    }
    void TearDown() override
    {
        PortalFixture::TearDown();
        server.reset();
    }

    // The engine page on top of the page host, once it has that caption.
    Portlet2* waitForPage(const QString& caption)
    {
        Portlet2* page = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            page = hostView() ? topPage(hostView()) : nullptr;
            return page && page->title() == yeh(caption);
        }, kDeadline);
        EXPECT_TRUE(shown) << "waiting for " << caption.toStdString() << "; alerts: "
                           << alertMessages().join(" | ").toStdString();
        return shown ? page : nullptr;
    }
    void tapTableRow(UITableView* table, int row)
    {
        ASSERT_TRUE(table);
        table->scrollToRow(row);
        UITableViewCell* cell = table->cellForRowAtIndexPath(row);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(clickOnScreen(cell));
    }
    void tapCommand(Portlet2* page, int commandId) { ASSERT_TRUE(tapToolbar(page, commandId)); }
    // Opens a group of the home screen; for a group of several services the
    // list screen, whose row of that title is then tapped.
    void openService(BrindleViewController* home, int group, const QString& title = QString())
    {
        UIButton* button = home->groupItemButtons().value(group - 1);
        ASSERT_TRUE(button);
        scrollIntoView(home->scrollViewDesk(), button);
        ASSERT_TRUE(clickOnScreen(button));
        if (title.isNull())
            return;
        auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
        ASSERT_TRUE(list);
        for (int i = 0; i < list->services().size(); ++i) {
            if (list->services().at(i)->description() == title) {
                scrollIntoView(list->scvMain(), list->rows().at(i));
                ASSERT_TRUE(clickOnScreen(list->rows().at(i)));
                return;
            }
        }
        FAIL() << "no row " << title.toStdString();
    }
    // Turns the wheel over a scrolling view until the widget is whole on it,
    // as a user brings a group button or a list row into view.
    static void scrollIntoView(UIScrollView* strip, QWidget* button)
    {
        for (int turn = 0; turn < 40; ++turn) {
            const QRect where(button->mapTo(strip, QPoint(0, 0)), button->size());
            if (strip->rect().contains(where))
                return;
            const int notch = where.left() < 0 || where.top() < 0 ? 120 : -120;
            QWheelEvent wheel(QPointF(strip->rect().center()), strip->mapToGlobal(QPointF(strip->rect().center())),
                QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(strip, &wheel);
        }
        FAIL() << "the button does not come into view";
    }
    void closeList()
    {
        auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
        ASSERT_TRUE(list);
        ASSERT_TRUE(clickOnScreen(list->backButton()));
    }
    static QString pageText(Portlet2* page)
    {
        QStringList texts;
        for (auto* view : page->scvMain()->findChildren<UITextView*>())
            texts.append(view->text());
        return texts.join(QLatin1Char('\n'));
    }
    // Installs the row of the catalogue screen with that title.
    void install(NewServices* screen, const QString& rowStart)
    {
        ASSERT_TRUE(screen);
        const QStringList rows = shownRows(screen);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QString& text) { return text.startsWith(rowStart); });
        ASSERT_NE(row, rows.end()) << rows.join(" | ").toStdString();
        tapRow(screen, int(row - rows.begin()));
        AlertView* done = waitForAlert(kInstalled);
        ASSERT_TRUE(done);
        ASSERT_TRUE(waitForHiddenChecks());
        tapButton(done, 0);
    }

    QTemporaryDir serverState;
    std::unique_ptr<PortalServer> server;
};

} // namespace

TEST_F(SampleCatalogueTest, AnnouncedInstalledUpdatedAndRemovedByTaps)
{
    // A fresh launch: the notice names what the server has.
    BrindleViewController* home = launch();
    ASSERT_EQ(home->groupItemButtons().size(), 6);
    AlertView* notice = waitForAlert(QStringLiteral("۱ ماژول جدید و ۱ ماژول قابل به‌روز شدن موجود می‌باشد."));
    ASSERT_TRUE(notice);
    saveScreen("sample-catalogue-notice.png");
    tapButton(notice, 1);
    NewServices* screen = waitForScreen<NewServices>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rows().size() == 2; }, kDeadline));
    EXPECT_EQ(shownRows(screen), QStringList({ QStringLiteral("(به‌روز شده) اخبار شهری - ۱.۱"),
                                     QStringLiteral("(جدید) پارک‌های شهر - ۱.۰") }));
    saveScreen("sample-catalogue-list.png");

    // The new service goes into a group the home screen did not have.
    install(screen, QStringLiteral("(جدید) پارک‌های شهر"));
    ASSERT_EQ(home->groupItemButtons().size(), 7);
    scrollIntoView(home->scrollViewDesk(), home->groupItemButtons().at(6));
    saveScreen("sample-catalogue-new-group.png");
    openService(home, 7);
    auto* parks = dynamic_cast<NorvikListviewPage*>(waitForPage(QStringLiteral("پارک‌های شهر")));
    ASSERT_TRUE(parks);
    saveScreen("sample-catalogue-parks.png");
    tapTableRow(parks->tv(), 0);
    Portlet2* park = waitForPage(QStringLiteral("نشانی پارک"));
    ASSERT_TRUE(park);
    EXPECT_TRUE(pageText(park).contains(yeh(QStringLiteral("کنار زاینده‌رود")))) << pageText(park).toStdString();
    saveScreen("sample-catalogue-park.png");
    tapCommand(park, 2);

    // The service management service: the later city news.
    openService(home, 6, QStringLiteral("مدیریت سرویس‌ها"));
    auto* menu = dynamic_cast<NorvikMenuPage*>(waitForPage(QStringLiteral("مدیریت سرویس‌ها")));
    ASSERT_TRUE(menu);
    saveScreen("sample-catalogue-management.png");
    tapTableRow(menu->tv(), 0);
    screen = waitForScreen<NewServices>();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->rows().size() == 1; }, kDeadline));
    install(screen, QStringLiteral("(به‌روز شده) اخبار شهری"));
    EXPECT_EQ(home->groupItemButtons().size(), 7);
    tapCommand(menu, 9);
    closeList();
    openService(home, 2, yeh(QStringLiteral("اخبار شهری")));
    Portlet2* news = waitForPage(QStringLiteral("اخبار شهری"));
    ASSERT_TRUE(news);
    EXPECT_TRUE(pageText(news).contains(yeh(QStringLiteral("افتتاح خط دوم قطار شهری")))) << pageText(news).toStdString();
    saveScreen("sample-catalogue-news.png");
    tapCommand(news, 2);
    closeList();

    // A restart: nothing to announce, both services and the new group kept.
    resetProcessState();
    home = launch();
    ASSERT_TRUE(waitForHiddenChecks());
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
    EXPECT_EQ(home->groupItemButtons().size(), 7);
    EXPECT_EQ(DatabaseHelper().checkNewServices(1004).value(0), QStringLiteral("1.1"));

    // The installed services screen removes the new one.
    openService(home, 6, QStringLiteral("مدیریت سرویس‌ها"));
    menu = dynamic_cast<NorvikMenuPage*>(waitForPage(QStringLiteral("مدیریت سرویس‌ها")));
    ASSERT_TRUE(menu);
    tapTableRow(menu->tv(), 2);
    auto* installed = waitForScreen<AvailableServices>();
    ASSERT_TRUE(installed);
    const int row = int(installed->rows().indexOf(yeh(QStringLiteral("پارک‌های شهر"))));
    ASSERT_GE(row, 0) << installed->rows().join(" | ").toStdString();
    saveScreen("sample-catalogue-installed.png");
    tapRow(installed, row);
    AlertView* question = waitForAlert(QStringLiteral("آیا مایل به حذف سرویس می‌باشید؟"));
    ASSERT_TRUE(question);
    saveScreen("sample-catalogue-remove.png");
    tapButton(question, 1);
    EXPECT_EQ(installed->rows().indexOf(yeh(QStringLiteral("پارک‌های شهر"))), -1);
    EXPECT_TRUE(DatabaseHelper().checkNewServices(2001).isEmpty());

    // The next launch announces it again.
    resetProcessState();
    launch();
    ASSERT_TRUE(waitForAlert(QStringLiteral("ماژول جدید: پارک‌های شهر")));
}
