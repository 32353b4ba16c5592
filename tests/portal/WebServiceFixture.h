// Shared fixture of the portal web-service and download tests: the portal's
// command fixture with the sample portal server running in-process on a
// free loopback port, the settings pointing at it, and a signed-up user.
// Calls run in a workflow state whose "done" signal writes "[done]" to $log.
#pragma once

#include "PortalCommandFixture.h"

#include "server/PortalServer.h"

#include <QTemporaryDir>

#include <memory>

class CaptchaPageViewController;

class WebServiceTest : public PortalCommandTest {
public:
    static inline const QString kMobileNo = QStringLiteral("09131234567");

protected:
    void SetUp() override;
    void TearDown() override;

    // A state with $answer, $log and $ds (a name/value table holding `pairs`)
    // and the "done" signal, already entered.
    std::shared_ptr<NorvikWorkflowAction> state(const QList<QPair<QString, QString>>& pairs = {});
    // Puts a name/value table holding `pairs` into the state's $ds.
    static void setParams(const std::shared_ptr<NorvikWorkflowAction>& action, const QList<QPair<QString, QString>>& pairs);
    // Runs `systemCommand` `name` with the arguments in that state.
    void runIn(const std::shared_ptr<NorvikWorkflowAction>& action, const QString& name, const Args& args);
    static QString textIn(const std::shared_ptr<NorvikWorkflowAction>& action, const QString& name);

    // The newest captcha screen on the host, once one is there.
    CaptchaPageViewController* waitForCaptchaScreen(int count = 1);
    // Types `code` into the newest screen and presses its verify button.
    void answerCaptcha(const QString& code);
    // The code of the captcha the newest screen shows, from the server's store.
    QString currentCode();
    static QString persianDigits(QString text);
    int captchaScreens() const;
    QStringList alertTitles() const;

    QTemporaryDir serverState;
    std::unique_ptr<PortalServer> server;
};
