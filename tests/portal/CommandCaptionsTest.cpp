// A command's caption is a service's text, and a service may write any text
// in it: "&Send", "ثبت & ارسال", "A&&B", a lone "&". Its toolbar button shows
// it as written, "&" and all, and makes no shortcut of it: Alt with the
// letter after an "&" presses nothing, whether the page is free, held after
// the tap that sent its request, or under the box. The server counts one
// POST for the one tap.
#include "PortalFixture.h"

#include "engine/NorvikRequestSender.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "portal/BrindleViewController.h"
#include "support/AmpersandTitles.h"
#include "support/LoopbackHttpServer.h"
#include "support/Waits.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace {

constexpr int kGroup = 6;
constexpr int kService = 9301;
const QString kTitle = QStringLiteral("ارسال گزارش");

// A page whose one command sends a POST; its caption is the row's.
const QString kPages = QStringLiteral(
    "<pages><form id='send' caption='%1'><generic><commands returnCommandId='9'>"
    "<command id='1' caption='%2'/><command id='9' caption='بازگشت'/></commands></generic>"
    "<elements><textbox name='note' caption='یادداشت'/></elements></form></pages>");
const QString kWorkflow = QStringLiteral(
    "<workflow><globalVars><v name='$answer' type='string'/></globalVars>"
    "<workflowActions><showPage stateId='0' pageId='send'><onCommands><command id='1'><doCommand>"
    "<webRequestCall url='%1' method='POST' resultVariable='$answer'>"
    "<outputParams><p name='kind' value='report'/></outputParams></webRequestCall>"
    "</doCommand></command><command id='9'><doCommand>"
    "<systemCommand commandName='backToPortal'/></doCommand></command></onCommands></showPage>"
    "</workflowActions></workflow>");

class CommandCaptionsTest : public PortalFixture {
protected:
    void SetUp() override
    {
        PortalFixture::SetUp();
        // The answer's head goes out at once, its body when the test lets it.
        auto answer = LoopbackHttpServer::Response::bytes("ok", "text/plain; charset=utf-8");
        answer.holdAfter = 0;
        server.setResponse("/send", answer);
        signUpInStore();
    }

    // On a new launch, the service with its command captioned so, opened
    // from its list; the command's toolbar button, or null.
    QPushButton* openServiceCaptioned(const QString& caption)
    {
        resetProcessState();
        writeService(kService, kWorkflow.arg(server.url(QStringLiteral("/send"))),
            kPages.arg(kTitle, caption.toHtmlEscaped()));
        BrindleViewController* home = launch();
        if (!home || !waitForHiddenChecks())
            return nullptr;
        storeService(kService, kGroup, kTitle, kService);
        if (!openGroup(home, kGroup) || !openListRow(kTitle) || !showing(kTitle))
            return nullptr;
        return qobject_cast<QPushButton*>(toolbarButton(front(), 1));
    }
    int posts() const
    {
        const QList<LoopbackHttpServer::Request> all = server.requests();
        return int(std::count_if(all.begin(), all.end(), [](const auto& request) { return request.method == "POST"; }));
    }
    // Alt with the key, as the window system brings it: a shortcut that it
    // reaches shows its button pressed at once.
    bool altPresses(QPushButton* button, Qt::Key key) const
    {
        QTest::keyClick(window->windowHandle(), key, Qt::AltModifier);
        return button->isDown();
    }

    LoopbackHttpServer server;
};

} // namespace

TEST_F(CommandCaptionsTest, ACaptionIsShownAsWrittenAndNoShortcutOfItSends)
{

    const QString pictures = QCoreApplication::applicationDirPath() + QStringLiteral("/portal-pictures");
    QDir().mkpath(pictures);
    for (const AmpersandTitle& c : kAmpersandTitles) {
        SCOPED_TRACE(c.title.toStdString());
        QPushButton* send = openServiceCaptioned(c.title);
        ASSERT_TRUE(send) << "alerts: " << alertMessages().join(" | ").toStdString();
        // What Qt draws of the button's text, as its accessible name tells it.
        QAccessibleInterface* drawn = QAccessible::queryAccessibleInterface(send);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->text(QAccessible::Name), c.title);
        EXPECT_TRUE(send->grab().save(QStringLiteral("%1/caption-%2.png").arg(pictures).arg(&c - kAmpersandTitles)));
        EXPECT_FALSE(altPresses(send, c.alt)) << "the page free";

        ASSERT_TRUE(clickOnScreen(send));
        EXPECT_FALSE(altPresses(send, c.alt)) << "after the tap, before the box";
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.heldBodyCount() == 1; }, kComesWithinMs));
        ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); },
            kComesWithinMs));
        EXPECT_FALSE(altPresses(send, c.alt)) << "under the box";
        server.releaseHeldBodies();
        ASSERT_TRUE(QTest::qWaitFor([] { return NorvikRequestSender::underway() == 0 && !ZeltoUtils::boxesShownOrDue(); },
            kComesWithinMs));
        EXPECT_EQ(posts(), 1);
        server.clearRequests();
    }
}
