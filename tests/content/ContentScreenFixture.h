// Shared fixture of the book and city-guide screen tests: an offscreen page
// host (320 x 480) registered as the page host, the sample theme, the
// generated sample set (or a temporary folder of fixture files) as the
// resources, and helpers that tap buttons and rows as a finger would, find
// the screens on show, and save a picture of the window under the build
// folder (content-pictures/<name>.png).
#pragma once

#include "content/ContentScreen.h"
#include "platform/PageHostWindow.h"

#include <QByteArray>
#include <QList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class UITableView;

class ContentScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Resources from a temporary folder (empty until files are installed).
    void useFixtureResources();
    void installResource(const QString& fileName, const QByteArray& bytes);

    QWidget* hostView() const { return host->contentView(); }

    // The screens of a kind now on show, oldest first.
    template <class Screen>
    QList<Screen*> shown() const
    {
        QList<Screen*> screens;
        for (Screen* screen : host->findChildren<Screen*>()) {
            if (screen->view()->isVisibleTo(host.get()))
                screens.append(screen);
        }
        return screens;
    }
    // The one screen of a kind on show, or null (with a failure) when there is not exactly one.
    template <class Screen>
    Screen* only() const
    {
        const QList<Screen*> screens = shown<Screen>();
        EXPECT_EQ(screens.size(), 1);
        return screens.size() == 1 ? screens.first() : nullptr;
    }

    // A press and release in the middle of a widget.
    static void tap(QWidget* widget);
    static void tapBack(ContentScreen* screen);
    // The row scrolled into view, then tapped in its middle.
    static void tapRow(UITableView* table, int row);
    // Key presses of each character of a text (Persian included).
    static void typeText(QWidget* widget, const QString& text);
    // Runs the deletions that closing screens asked for.
    static void flushDeletes();

    void savePicture(const QString& name) const;

    std::unique_ptr<PageHostWindow> host;
    QTemporaryDir fixtures;
};
