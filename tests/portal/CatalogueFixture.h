// Shared helpers of the catalogue tests: a launch of the portal (PortalFixture)
// and the ways a user meets the catalogue on it: the screens on show, rows and
// alert buttons tapped, and the alerts by their message.
#pragma once

#include "PortalFixture.h"

#include "platform/AlertView.h"
#include "support/Waits.h"

#include <QList>
#include <QString>
#include <QStringList>

class ContentListScreen;
class UITableView;

class CatalogueFixture : public PortalFixture {
protected:
    static constexpr int kDeadline = kComesWithinMs;

    // The screens of a kind on show, oldest first.
    template <class Screen>
    QList<Screen*> shown() const
    {
        QList<Screen*> screens;
        if (!window)
            return screens;
        for (Screen* screen : window->findChildren<Screen*>()) {
            if (screen->view()->isVisible())
                screens.append(screen);
        }
        return screens;
    }
    // The newest screen of a kind, once one is on show; null (with a failure) when none comes.
    template <class Screen>
    Screen* waitForScreen()
    {
        const bool came = QTest::qWaitFor([&] { return !shown<Screen>().isEmpty(); }, kDeadline);
        EXPECT_TRUE(came) << "alerts: " << alertMessages().join(" | ").toStdString();
        return came ? shown<Screen>().last() : nullptr;
    }

    // The alert saying that, once it is up; null (with a failure) when it does not come.
    AlertView* waitForAlert(const QString& message);
    // Taps the button of an alert as a finger would.
    static void tapButton(AlertView* alert, int index);
    // Taps a row of a list screen as a finger would.
    void tapRow(ContentListScreen* screen, int row);
    // The texts of the screen's rows as drawn.
    static QStringList shownRows(ContentListScreen* screen);
    // True once the progress box is not on screen.
    static bool waitForNoProgressBox();
    // A picture of the window with the alerts on it where they stand.
    void saveScreen(const QString& name) const;
};
