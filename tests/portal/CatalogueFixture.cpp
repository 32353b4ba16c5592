/*
 * Performs the catalogue tests' user steps on the portal window: it polls with QTest::qWaitFor, up
 * to kDeadline, for an alert, a screen or the progress box, taps alert buttons and rows with
 * simulated left clicks, reads row texts after scrolling each row into view, and saves a composite
 * picture. Waits report a timeout as a gtest failure yet still return null or false, so callers
 * must check what they get.
 */
#include "CatalogueFixture.h"

#include "content/ContentListScreen.h"
#include "foundation/ZeltoUtils.h"
#include "pages/UITableView.h"
#include "pages/UITableViewCell.h"
#include "platform/UITextView.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

AlertView* CatalogueFixture::waitForAlert(const QString& message)
{
    AlertView* found = nullptr;
    // Every poll rescans the visible alerts; if several carry the message, the last one in
    // visibleAlerts order is returned.
    const bool came = QTest::qWaitFor([&] {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->message() == message)
                found = alert;
        }
        return found != nullptr;
    }, kDeadline);
    EXPECT_TRUE(came) << "waiting for " << message.toStdString() << "; alerts: "
                      << alertMessages().join(" | ").toStdString();
    return found;
}

void CatalogueFixture::tapButton(AlertView* alert, int index)
{
    ASSERT_TRUE(alert);
    QPushButton* button = alert->buttonAtIndex(index);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Flushing DeferredDelete events deletes any object the click scheduled with deleteLater
    // before the test's next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void CatalogueFixture::tapRow(ContentListScreen* screen, int row)
{
    ASSERT_TRUE(screen);
    UITableView* table = screen->table();
    ASSERT_TRUE(table);
    // Scroll first: a row off screen has no cell, which the assertion below reports.
    table->scrollToRow(row);
    UITableViewCell* cell = table->cellForRowAtIndexPath(row);
    ASSERT_TRUE(cell) << "row " << row << " is not on screen";
    ASSERT_TRUE(clickOnScreen(cell)) << "row " << row << " is covered";
}

QStringList CatalogueFixture::shownRows(ContentListScreen* screen)
{
    QStringList rows;
    if (!screen || !screen->table())
        return rows;
    for (int row = 0; row < screen->table()->numberOfRows(); ++row) {
        screen->table()->scrollToRow(row);
        UITableViewCell* cell = screen->table()->cellForRowAtIndexPath(row);
        // A row with no cell or no text view adds an empty string, so the list keeps exactly one
        // entry per row.
        const auto labels = cell ? cell->findChildren<UITextView*>() : QList<UITextView*>();
        rows << (labels.isEmpty() ? QString() : labels.first()->text());
    }
    return rows;
}

bool CatalogueFixture::waitForNoProgressBox()
{
    return QTest::qWaitFor([] { return !ZeltoUtils::progressBox() || !ZeltoUtils::progressBox()->isVisible(); }, kDeadline);
}

void CatalogueFixture::saveScreen(const QString& name) const
{
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    for (AlertView* alert : AlertView::visibleAlerts())
        painter.drawPixmap(alert->geometry().topLeft() - window->geometry().topLeft(), alert->grab());
    painter.end();
    const QString dir = QStringLiteral(BRINDLE_SAMPLE_DIR "/../test-output/portal");
    QDir().mkpath(dir);
    picture.save(QDir(dir).filePath(name));
}
