/*
 * Runs a portal server over a scratch folder and points the app's settings at its service list
 * under a fixed mobile number, then gives tests a way to run one system command at a time. state()
 * starts a one-state workflow whose $ds holds a Params table built by setParams(), and runIn()
 * runs a named command in that workflow with the given output parameters. The captcha helpers find
 * the newest captcha screen on the host, read its answer from the server's store and type it into
 * the screen.
 */
#include "WebServiceFixture.h"

#include "engine/NorvikDataSource.h"
#include "engine/NorvikDataSourceRow.h"
#include "foundation/MobileSettings.h"
#include "platform/AlertView.h"
#include "platform/TextField.h"
#include "platform/UIButton.h"
#include "portal/CaptchaPageViewController.h"
#include "support/Waits.h"

#include <QLineEdit>
#include <QTest>

void WebServiceTest::SetUp()
{
    PortalCommandTest::SetUp();
    // The server keeps its state in serverState's folder, so a folder that could not be made stops
    // the test before any server starts.
    ASSERT_TRUE(serverState.isValid());
    server = std::make_unique<PortalServer>(serverState.path(), PortalServer::defaultContentFolder());
    ASSERT_NE(server->listen(0), 0);
    MobileSettings& settings = MobileSettings::getInstance();
    // Every service-list request the app makes is sent to this local server, because it becomes
    // the app's default address.
    settings.setDefURL(server->url(QStringLiteral("/Systems/ServiceList.aspx")));
    settings.setActivate(true);
    settings.setMobileNo(kMobileNo);
    settings.setLicenseKey(QStringLiteral(""));
    settings.setProgramType(MobileSettings::PROGRAM_BRINDLE0);
    settings.setShowProgressBar(1);
}

void WebServiceTest::TearDown()
{
    PortalCommandTest::TearDown();
    // The server is reset only after the base teardown, so anything that teardown still runs can
    // reach it.
    server.reset();
}

std::shared_ptr<NorvikWorkflowAction> WebServiceTest::state(const QList<QPair<QString, QString>>& pairs)
{
    auto action = start(QStringLiteral(
        "<workflow><workflowActions><action stateId='0'><vars><v name='$answer' type='string'/>"
        "<v name='$log' type='string'/><v name='$ds' type='datasource'/></vars>"
        "<onSignals><a name='done'><doCommand><setStringValue variable='$log'><p value='$log'/><p value='[done]'/>"
        "</setStringValue></doCommand></a></onSignals></action></workflowActions></workflow>"));
    // EXPECT rather than ASSERT, since ASSERT can only return from a void function; a null action
    // goes back to the caller to check.
    EXPECT_TRUE(action);
    if (!action)
        return action;
    setParams(action, pairs);
    // $answer starts as "before", so a test can tell a command that left it alone from one that
    // wrote to it.
    action->getLocalVariableProvidor()->getVariable(QStringLiteral("$answer"))->setStringValue(QStringLiteral("before"));
    return action;
}

void WebServiceTest::setParams(const std::shared_ptr<NorvikWorkflowAction>& action, const QList<QPair<QString, QString>>& pairs)
{
    auto table = NorvikDataSource::init(QStringLiteral("Params"), false, 0, QStringLiteral("77"), {});
    table->addField(NorvikDataSourceField(QStringLiteral("name"), NorvikDataSourceField::TYPE_STRING, QString()));
    table->addField(NorvikDataSourceField(QStringLiteral("value"), NorvikDataSourceField::TYPE_STRING, QString()));
    // Each pair becomes one row with a name and a value field, in the order the list gives them.
    for (const auto& [name, value] : pairs) {
        auto row = table->createEmptyNameValueStructure();
        NorvikDataSource::prepareRowForStore(row, QStringLiteral("name"), name);
        NorvikDataSource::prepareRowForStore(row, QStringLiteral("value"), value);
        table->insertRow(NorvikDataSourceRow::init(table, row));
    }
    action->getLocalVariableProvidor()->getVariable(QStringLiteral("$ds"))->setDataSourceValue(table);
}

void WebServiceTest::runIn(const std::shared_ptr<NorvikWorkflowAction>& action, const QString& name, const Args& args)
{
    QString params;
    // Names and values are HTML-escaped before they go into the XML command, so a value a&b is
    // written as a&amp;b.
    for (const auto& [argument, value] : args)
        params += QStringLiteral("<p name='%1' value='%2'/>").arg(argument.toHtmlEscaped(), value.toHtmlEscaped());
    runList(QStringLiteral("<systemCommand commandName='%1'><outputParams>%2</outputParams></systemCommand>").arg(name, params),
        action->getLocalVariableProvidor(), action);
}

QString WebServiceTest::textIn(const std::shared_ptr<NorvikWorkflowAction>& action, const QString& name)
{
    return textOf(action->getLocalVariableProvidor(), name);
}

int WebServiceTest::captchaScreens() const
{
    return int(host->findChildren<CaptchaPageViewController*>().size());
}

CaptchaPageViewController* WebServiceTest::waitForCaptchaScreen(int count)
{
    // Returns as soon as at least count screens exist; the default count comes from the header.
    const bool shown = QTest::qWaitFor([&] { return captchaScreens() >= count; }, kComesWithinMs);
    EXPECT_TRUE(shown) << "no captcha screen; alerts: " << messages().join(QLatin1Char('|')).toStdString();
    if (!shown)
        return nullptr;
    // The newest screen's view is the topmost on the host.
    const auto screens = host->findChildren<CaptchaPageViewController*>();
    CaptchaPageViewController* newest = screens.last();
    // The order from findChildren is not the stacking order, and a later sibling is drawn above
    // earlier ones, so the screen whose view sits latest among hostView's children wins.
    for (auto* screen : screens) {
        if (hostView()->children().indexOf(screen->view()) > hostView()->children().indexOf(newest->view()))
            newest = screen;
    }
    return newest;
}

QString WebServiceTest::currentCode()
{
    CaptchaPageViewController* screen = waitForCaptchaScreen();
    const QString key = screen ? screen->captchaKey() : QString();
    const auto captcha = server->store().captcha(key);
    EXPECT_TRUE(captcha) << key.toStdString();
    // When no captcha is found, an empty code is returned and the failed EXPECT above records why.
    return captcha ? captcha->answer : QString();
}

QString WebServiceTest::persianDigits(QString text)
{
    for (QChar& unit : text) {
        if (unit >= QLatin1Char('0') && unit <= QLatin1Char('9'))
            unit = QChar(0x06F0 + (unit.unicode() - u'0'));
    }
    return text;
}

void WebServiceTest::answerCaptcha(const QString& code)
{
    CaptchaPageViewController* screen = waitForCaptchaScreen();
    ASSERT_TRUE(screen);
    QLineEdit* field = screen->captchaText()->lineEdit();
    field->setFocus();
    // Typed as a keyboard would: Persian digits have no key code of their own.
    for (const QChar unit : code)
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(unit), Qt::NoModifier);
    // The button is clicked only after every character has been typed.
    QTest::mouseClick(screen->verifyButton(), Qt::LeftButton);
}

QStringList WebServiceTest::alertTitles() const
{
    QStringList titles;
    for (auto* alert : AlertView::visibleAlerts())
        titles.append(alert->title());
    return titles;
}
