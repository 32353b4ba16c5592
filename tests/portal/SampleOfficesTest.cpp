// The sample build's city offices (1022), the service drawn with the portal's
// design profiles, used as a resident uses it: opened from its group's list,
// its tree of kinds and offices opened and closed by clicks on the rows, whose
// looks (a closed kind, an open kind, an office) come from the three row
// profiles and step in from the right at each level; an office's lines in
// rows of two alternating looks; the header above and the footer above the
// toolbar on both pages, over the page style's background; and every office
// listing its own lines.
#include "PortalFixture.h"

#include "pages/NorvikListviewPage.h"
#include "pages/NorvikTreeviewPage.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "platform/UIButton.h"
#include "platform/UIScrollView.h"
#include "platform/UITextView.h"
#include "platform/UIView.h"
#include "portal/BrindleViewController.h"
#include "portal/OldServicesListPage.h"
#include "toolkit/ZeltoLayoutItem.h"
#include "support/Waits.h"

#include <QImage>
#include <QTest>

namespace {

constexpr int kDeadline = kComesWithinMs;

// The texts a profile-built view shows, in the order of its items, without the
// direction marks the layout puts before them.
QStringList itemTexts(QWidget* view)
{
    QStringList texts;
    for (ZeltoLayoutItem* item : view->findChildren<ZeltoLayoutItem*>()) {
        QString text = PortalFixture::persian(item->text()->text());
        text.remove(QChar(0x200F)).remove(QChar(0x202B));
        texts << text;
    }
    return texts;
}

// The background colours of the sample design's row pictures (tools/gen).
const QRgb kClosedKind = 0xFFD5EBE8u;
const QRgb kOpenKind = 0xFFB9DDD8u;
const QRgb kRow = 0xFFF4F8F8u;
const QRgb kAlterRow = 0xFFE4EEEEu;

class SampleOfficesTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        signUpInStore();
        home = launch();
        ASSERT_TRUE(home);
    }

    // The group "guide" on the home screen, then the service's row in its list.
    void openOffices()
    {
        UIButton* button = home->groupItemButtons().value(5);
        ASSERT_TRUE(button);
        home->scrollViewDesk()->setContentOffset(QPointF(button->frame().center().x() - 160, 0));
        ASSERT_TRUE(clickOnScreen(button));
        auto* list = qobject_cast<OldServicesListPage*>(BrindleViewController::getInstance());
        ASSERT_TRUE(list);
        int row = -1;
        for (int i = 0; i < list->services().size(); ++i) {
            if (list->services().at(i)->serverID() == 1022)
                row = i;
        }
        ASSERT_GE(row, 0) << "the offices are listed in their group";
        UIView* cell = list->rows().value(row);
        ASSERT_TRUE(cell);
        list->scvMain()->setContentOffset(QPointF(0, cell->y()));
        ASSERT_TRUE(clickOnScreen(cell));
        ASSERT_TRUE(showing("ادارات شهر"));
    }

    UITableView* table() const
    {
        if (auto* tree = dynamic_cast<NorvikTreeviewPage*>(front()))
            return tree->tv();
        if (auto* list = dynamic_cast<NorvikListviewPage*>(front()))
            return list->tv();
        return nullptr;
    }

    // The row scrolled into sight within the page (the header scrolls with the
    // table), then clicked where a finger would touch it.
    UITableViewCell* visibleRow(int row)
    {
        UITableView* rows = table();
        if (!rows)
            return nullptr;
        rows->scrollToRow(row);
        UITableViewCell* cell = rows->cellForRowAtIndexPath(row);
        if (!cell)
            return nullptr;
        UIScrollView* header = front()->headerView();
        const QPoint inHeader = cell->mapTo(header, QPoint(0, 0));
        const qreal visibleBottom = header->height() - 30;
        const QPointF offset = header->contentOffset();
        if (inHeader.y() + cell->height() > visibleBottom)
            header->setContentOffset(QPointF(offset.x(), offset.y() + inHeader.y() + cell->height() - visibleBottom));
        else if (inHeader.y() < 0)
            header->setContentOffset(QPointF(offset.x(), std::max(0.0, offset.y() + inHeader.y())));
        return cell;
    }

    void clickRow(int row)
    {
        UITableViewCell* cell = visibleRow(row);
        ASSERT_TRUE(cell) << "row " << row;
        ASSERT_TRUE(clickOnScreen(cell)) << "row " << row << " is within reach";
    }

    // Each row's texts ("title|sign"), read from the cells the table builds.
    QStringList rowLooks()
    {
        QStringList looks;
        UITableView* rows = table();
        for (int row = 0; rows && row < rows->numberOfRows(); ++row) {
            rows->scrollToRow(row);
            UITableViewCell* cell = rows->cellForRowAtIndexPath(row);
            looks << (cell ? itemTexts(cell->contentView()).join(QLatin1Char('|')) : QString());
        }
        return looks;
    }

    // The colour the window shows near the row's left edge, where its profile's background lies bare.
    QRgb rowColour(int row)
    {
        UITableViewCell* cell = visibleRow(row);
        if (!cell)
            return 0;
        const QImage shot = window->grab().toImage();
        return shot.pixel(cell->mapTo(window.get(), QPoint(3, 6)));
    }

    BrindleViewController* home = nullptr;
};

} // namespace

TEST_F(SampleOfficesTest, TreeAndOfficeAreDrawnFromTheirProfiles)
{
    openOffices();
    auto* tree = dynamic_cast<NorvikTreeviewPage*>(front());
    ASSERT_TRUE(tree);

    // The header above the tree, the footer right above the toolbar, the page style's picture behind.
    EXPECT_EQ(itemTexts(tree->headerView()).value(1), QStringLiteral("ادارات و سازمان‌های شهر اصفهان"));
    EXPECT_EQ(itemTexts(tree->footerView()), QStringList { QStringLiteral("پاسخگویی تلفنی شهرداری: ۱۳۷") });
    EXPECT_EQ(tree->footerView()->frame().bottom(), tree->view()->height() - tree->tbrMain()->height());
    EXPECT_GT(tree->scvMain()->y(), 0) << "the rows begin below the header";
    EXPECT_FALSE(tree->view()->layerContents().isNull());
    EXPECT_EQ(tree->view()->layerContents().pixel(0, 0), 0xFFF7FBFAu);

    // The top rows: three closed kinds and one office.
    EXPECT_EQ(rowLooks(), QStringList({ "شهرداری|+", "آب و برق|+", "کتابخانه‌ها و فرهنگسراها|+", "سامانه پاسخگویی ۱۳۷|‹" }));
    EXPECT_EQ(rowColour(0), kClosedKind);
    EXPECT_EQ(rowColour(3), kRow);

    // A kind opens below itself, its own kind within it too; each level steps in from the right.
    clickRow(0);
    clickRow(2);
    EXPECT_EQ(rowLooks(), QStringList({ "شهرداری|−", "ساختمان مرکزی شهرداری|‹", "شهرداری‌های مناطق|−",
                              "شهرداری منطقه ۱|‹", "شهرداری منطقه ۳|‹", "آب و برق|+",
                              "کتابخانه‌ها و فرهنگسراها|+", "سامانه پاسخگویی ۱۳۷|‹" }));
    EXPECT_EQ(rowColour(0), kOpenKind);
    EXPECT_EQ(rowColour(1), kRow);
    EXPECT_EQ(rowColour(2), kOpenKind);
    EXPECT_EQ(rowColour(5), kClosedKind);
    // The row's width is the screen's less 24 points a level: 320, 296 or 272. The title
    // takes 8 + 80% of it from the left, the sign the next 12%, so the sign's right end
    // comes 8 + 256 + 38, 8 + 236 + 35 or 8 + 217 + 32 points from the left.
    ASSERT_EQ(tree->view()->width(), 320);
    const int signEnds[] = { 302, 279, 279, 257, 257, 302 };
    for (int row = 0; row < 6; ++row) {
        UITableViewCell* cell = visibleRow(row);
        ASSERT_TRUE(cell);
        const auto items = cell->contentView()->findChildren<ZeltoLayoutItem*>();
        ASSERT_EQ(items.size(), 2);
        const QRect sign(items[1]->mapTo(cell, QPoint(0, 0)), items[1]->size());
        EXPECT_NEAR(sign.right() + 1, signEnds[row], 1) << "row " << row;
    }

    // Closing the outer kind takes its open kind with it.
    clickRow(0);
    EXPECT_EQ(rowLooks().size(), 4);
    EXPECT_EQ(rowLooks().value(0), QStringLiteral("شهرداری|+"));
    clickRow(0);
    EXPECT_EQ(rowLooks().value(2), QStringLiteral("شهرداری‌های مناطق|+")) << "opened again, its kinds come closed";

    // An office: its lines, in the two looks by turns, under the same header and footer.
    clickRow(1);
    ASSERT_TRUE(showing("ساختمان مرکزی شهرداری"));
    auto* office = dynamic_cast<NorvikListviewPage*>(front());
    ASSERT_TRUE(office);
    EXPECT_EQ(rowLooks(), QStringList({ "نشانی: میدان امام حسین", "تلفن: 32220100",
                              "ساعت کار: شنبه تا چهارشنبه، 7:30 تا 14:30" }));
    EXPECT_EQ(rowColour(0), kRow);
    EXPECT_EQ(rowColour(1), kAlterRow);
    EXPECT_EQ(rowColour(2), kRow);
    EXPECT_EQ(itemTexts(office->footerView()), QStringList { QStringLiteral("پاسخگویی تلفنی شهرداری: ۱۳۷") });
    EXPECT_EQ(itemTexts(office->headerView()).value(1), QStringLiteral("ادارات و سازمان‌های شهر اصفهان"));

    // Back to the tree as it was left, then to the portal.
    ASSERT_TRUE(tapToolbar(front(), 9));
    ASSERT_TRUE(showing("ادارات شهر"));
    EXPECT_EQ(rowLooks().value(2), QStringLiteral("شهرداری‌های مناطق|+"));
    EXPECT_EQ(rowLooks().size(), 6);
    clickRow(5);
    ASSERT_TRUE(showing("سامانه پاسخگویی ۱۳۷"));
    EXPECT_EQ(rowLooks(), QStringList({ "پاسخ به پرسش‌ها و گزارش‌های شهروندان", "تلفن: 137", "ساعت کار: همه روزه، شبانه‌روزی" }));
    ASSERT_TRUE(tapToolbar(front(), 9));
    ASSERT_TRUE(showing("ادارات شهر"));
    ASSERT_TRUE(tapToolbar(front(), 9));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !front(); }, kDeadline)) << "the service ends";
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}

// Each office's lines are looked up by its code: every office of the tree, at
// each depth, lists its own three lines.
TEST_F(SampleOfficesTest, EveryOfficeListsItsOwnLines)
{
    const std::pair<const char*, QStringList> offices[] = {
        { "ساختمان مرکزی شهرداری", { "نشانی: میدان امام حسین", "تلفن: 32220100", "ساعت کار: شنبه تا چهارشنبه، 7:30 تا 14:30" } },
        { "شهرداری منطقه ۱", { "نشانی: خیابان ابن‌سینا، جوباره", "تلفن: 32220121", "ساعت کار: شنبه تا چهارشنبه، 7:30 تا 14:30" } },
        { "شهرداری منطقه ۳", { "نشانی: خیابان حکیم نظامی", "تلفن: 32220123", "ساعت کار: شنبه تا چهارشنبه، 7:30 تا 14:30" } },
        { "اداره آب و فاضلاب", { "نشانی: خیابان هشت بهشت غربی", "تلفن حوادث آب: 122", "ساعت کار: همه روزه، شبانه‌روزی" } },
        { "اداره برق", { "نشانی: خیابان سعادت‌آباد", "تلفن حوادث برق: 121", "ساعت کار: همه روزه، شبانه‌روزی" } },
        { "کتابخانه مرکزی", { "نشانی: خیابان باغ گلدسته", "تلفن: 32220131", "ساعت کار: شنبه تا پنجشنبه، 8 تا 20" } },
        { "فرهنگسرای ملل", { "نشانی: خیابان نظر شرقی", "تلفن: 32220132", "ساعت کار: شنبه تا پنجشنبه، 9 تا 21" } },
        { "سامانه پاسخگویی ۱۳۷", { "پاسخ به پرسش‌ها و گزارش‌های شهروندان", "تلفن: 137", "ساعت کار: همه روزه، شبانه‌روزی" } },
    };
    ASSERT_NO_FATAL_FAILURE(openOffices());
    for (const auto& [office, lines] : offices) {
        SCOPED_TRACE(office);
        ASSERT_TRUE(showing("ادارات شهر"));
        auto* tree = dynamic_cast<NorvikTreeviewPage*>(front());
        ASSERT_TRUE(tree);
        const int row = openTreeTo(tree, QString::fromUtf8(office), [this](int closed) { clickRow(closed); });
        ASSERT_GE(row, 0);
        ASSERT_NO_FATAL_FAILURE(clickRow(row));
        ASSERT_TRUE(showing(QString::fromUtf8(office)));
        EXPECT_EQ(rowLooks(), lines);
        ASSERT_TRUE(tapToolbar(front(), 9)); // the offices again
    }
    EXPECT_EQ(visibleAlertCount(), 0) << alertMessages().join(" | ").toStdString();
}
