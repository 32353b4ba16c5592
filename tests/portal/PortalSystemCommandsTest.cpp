// The portal runner's forty names: the screens it opens, the page-ending
// commands, and the data and conversion commands, run through a real command
// runner with the portal's runners installed in the engine.
#include "PortalCommandFixture.h"

#include "content/BooksSplashPage.h"
#include "content/CityDBListPage.h"
#include "content/CityDBSearchPage.h"
#include "content/OwghatPage.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikRequestSender.h"
#include "engine/NorvikPageProvider.h"
#include "foundation/Clock.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "gen/DesignFilesGenerator.h"
#include "platform/AlertView.h"
#include "platform/MessageComposeViewController.h"
#include "platform/UIButton.h"
#include "portal/MobileServiceRunner.h"
#include "portal/NewServices.h"
#include "portal/ZeltoMembership.h"
#include "portal/ZezoruZoradaCommandRunner.h"
#include "support/FileSizeLimit.h"
#include "toolkit/ModalDialog.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/NorvikStyleManager.h"
#include "support/Waits.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

namespace {

// One case of a command that writes a text result: a label for failure output, the command's name
// and arguments, the variables set before it runs, the variable read afterwards and the text
// expected there. A null `expected` means the variable should end up with no text.
struct TextCase {
    const char* label;
    const char* command;
    PortalCommandTest::Args args;
    PortalCommandTest::Vars vars;
    const char* resultVariable;
    QString expected;
};

// A 2 by 3 image of one colour. Width and height differ, so a round trip that swapped or lost them
// fails, and pixel (1, 2) is the far corner.
QImage filledImage(QColor colour)
{
    QImage image(2, 3, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Adds helpers for the image-table commands and the path of a saved download.
class PortalSystemCommandsTest : public PortalCommandTest {
protected:
    // A fresh scope with empty image variables $img and $out and the text "logo" in $key. Each
    // call makes new variables, so two scopes share nothing but what the runner itself keeps.
    NorvikScopePtr imageScope()
    {
        auto scope = NorvikLocalVariableProvidor::init();
        for (const char* name : { "$img", "$out" })
            scope->setVariable(QString::fromUtf8(name), NorvikVariableValue::init(NorvikVariableValue::_IMAGE));
        scope->setVariable(QStringLiteral("$key"), NorvikVariableValue::fromString(QStringLiteral("logo")));
        return scope;
    }
    // Runs one system command with two output parameters. `key` is always the scope's $key, and
    // `image` is the variable named by `imageArgument`. That variable is the image given to
    // addImage or the one fetchImage fills.
    void imageCommand(const char* name, const NorvikScopePtr& scope, const char* imageArgument)
    {
        runList(QStringLiteral("<systemCommand commandName='%1'><outputParams><p name='key' value='$key'/>"
                               "<p name='image' value='%2'/></outputParams></systemCommand>")
                    .arg(QString::fromUtf8(name), QString::fromUtf8(imageArgument)),
            scope);
    }
    // Where saveToFile and saveImageToFile are expected to put a file: the Downloads subfolder of
    // the Documents folder.
    QString downloads(const QString& name) const { return folder.documents() + QStringLiteral("/Downloads/") + name; }
};

TEST_F(PortalSystemCommandsTest, TheFortyNamesInTheirOrder)
{
    // A command added, dropped or moved changes this list.
    const QStringList expected { "showCalendar", "getPhoneSpecialKey", "backToPortal", "moduleFinished",
        "androidFinishPage", "showNahjBook", "showVerselinBook", "showSahifeBook", "showPrayTimesPage", "showAboutPage",
        "showCityDBSearch", "showCityDB", "webServiceCall", "getWeatherPicName", "removeDateSlashes", "addDateSlashes",
        "getDate", "getPrevYear", "greg2jalali", "setScale", "fetchImage", "addImage", "resetImgTable", "gtojYear", "gtoj",
        "changePersianK", "checkNationalCode", "ShowUpdatedServices", "ShowNewServices", "ShowAvailableListServices",
        "PlaySound", "StopSound", "PlaySoundSetEndToPart", "checkInternetConnection", "getRandomNumber", "saveToFile",
        "saveImageToFile", "androidApplicationInstalled", "playVideoOnline", "ShowDialogModal" };
    // QStringList equality compares order as well as content.
    EXPECT_EQ(ZezoruZoradaCommandRunner::commandNames(), expected);
}

// The two catalogue checks open the check screen over the host: new services
// alone, or new and updated ones.
TEST_F(PortalSystemCommandsTest, CatalogueChecksOpenTheirScreen)
{
    const struct {
        const char* name;
        bool onlyNew;
    } cases[] = { { "ShowNewServices", true }, { "ShowUpdatedServices", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(QString::fromUtf8(c.name));
        // findChildren searches the whole tree, so a screen laid deeper than the host's direct
        // children is counted too.
        const QList<NewServices*> screens = hostView()->findChildren<NewServices*>();
        ASSERT_EQ(screens.size(), 1);
        EXPECT_EQ(screens.first()->onlyNew(), c.onlyNew);
        // Removing the screen and its alerts, then flushing deferred deletes, makes the second
        // case start with no screen, so its count of one is its own.
        delete screens.first();
        closeAlertsAndComposers();
        flushDeletes();
    }
}

// Screens of later work, the two names that do nothing, and names that match
// no command (letter case included): no view, no variable, no message, and
// the wait box is left as it was.
TEST_F(PortalSystemCommandsTest, NamesThatDoNothing)
{
    // Lowercase or uppercase spellings of real command names show that names match only with their
    // exact letter case. The empty name covers a command with no name at all.
    const char* const names[] = { "showupdatedservices", "androidFinishPage", "showAboutPage", "backtoportal",
        "SHOWDIALOGMODAL", "getweatherpicname", "playsound", "noSuchCommand", "" };
    // A view of the test's own, so comparing the host's subviews shows whether a command added or
    // removed anything.
    auto* own = new UIView();
    hostView()->addSubview(own);
    // A program type other than 0 shows the wait box without the 1.0 s wait.
    MobileSettings::getInstance().setProgramType(1);
    // The wait box must be up before the commands run, so the final check can tell whether any of
    // them closed it.
    ZeltoUtils::showWaiting();
    ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::waitBox() && ZeltoUtils::waitBox()->isVisible(); }, kComesWithinMs));
    for (const char* name : names) {
        // Every output parameter any of these commands might write points at $o, which starts as
        // "same". Any write at all would change it.
        const auto scope = run(QString::fromUtf8(name),
            { { "picId", "3" }, { "outputVar", "$o" }, { "file", "$o" }, { "url", "$o" }, { "endToPart", "$o" } },
            { { "$o", "same" } });
        EXPECT_EQ(textOf(scope, QStringLiteral("$o")), QStringLiteral("same")) << name;
        EXPECT_EQ(hostView()->subviews(), QList<QWidget*> { own }) << name;
    }
    // Nothing but the wait box, still up: no command here closed it.
    EXPECT_EQ(AlertView::visibleAlerts(), QList<AlertView*> { ZeltoUtils::waitBox() });
    EXPECT_TRUE(MessageComposeViewController::visibleComposers().isEmpty());
    // Takes the box down so it does not outlast the test.
    ZeltoUtils::stopWaiting();
}

TEST_F(PortalSystemCommandsTest, DataAndConversionCommands)
{
    // Traced cases: "1392/01/05" loses its slashes to give "13920105". "1392xx0105" is expected to
    // give "1392/01/05", the first four and last four characters, so extra characters in the
    // middle drop out. getDate keeps the first eight characters of "13920105123000". greg2jalali
    // yields month/day only, with the month name read in any letter case. A date too short for
    // gtoj or gtojYear leaves the target at "kept".
    const TextCase cases[] = {
        { "phone key is textless", "getPhoneSpecialKey", { { "toVariable", "$k" } }, { { "$k", "abc" } }, "$k", QString() },
        { "remove slashes", "removeDateSlashes", { { "slashedDate", "$s" }, { "dateString", "$d" } },
            { { "$s", "1392/01/05" } }, "$d", "13920105" },
        { "remove no slashes", "removeDateSlashes", { { "slashedDate", "$s" }, { "dateString", "$d" } },
            { { "$s", "13920105" } }, "$d", "13920105" },
        { "add slashes", "addDateSlashes", { { "dateString", "$d" }, { "slashedDate", "$s" } }, { { "$d", "13920105" } },
            "$s", "1392/01/05" },
        { "add slashes, longer", "addDateSlashes", { { "dateString", "$d" }, { "slashedDate", "$s" } },
            { { "$d", "1392xx0105" } }, "$s", "1392/01/05" },
        { "first eight units", "getDate", { { "dateString", "$d" }, { "date", "$o" } }, { { "$d", "13920105123000" } }, "$o",
            "13920105" },
        { "scale", "setScale", { { "scaleValue", "$o" } }, {}, "$o", "2" },
        { "greg2jalali", "greg2jalali", { { "gregDate", "$g" }, { "jalaliDate", "$j" } },
            { { "$g", "Thu, 21 Mar 2013 10:00:00 GMT" } }, "$j", "01/01" },
        { "greg2jalali any case", "greg2jalali", { { "gregDate", "$g" }, { "jalaliDate", "$j" } },
            { { "$g", "Thu, 20 MAR 2025 10:00:00 GMT" } }, "$j", "12/30" },
        { "gtojYear", "gtojYear", { { "gDate", "$g" }, { "to", "$t" } }, { { "$g", "2013-03-21T10:00" } }, "$t", "1392" },
        { "gtoj", "gtoj", { { "gDate", "$g" }, { "to", "$t" } }, { { "$g", "2013/03/20" } }, "$t", "1391/12/30" },
        { "gtoj too short", "gtoj", { { "gDate", "$g" }, { "to", "$t" } }, { { "$g", "2013-3-2" }, { "$t", "kept" } }, "$t",
            "kept" },
        { "gtojYear too short", "gtojYear", { { "gDate", "$g" }, { "to", "$t" } }, { { "$g", "" }, { "$t", "kept" } }, "$t",
            "kept" },
        { "every kaf", "changePersianK", { { "title", "$t" } }, { { "$t", "كتاب كوچك" } }, "$t", "کتاب کوچک" },
        { "no kaf", "changePersianK", { { "title", "$t" } }, { { "$t", "سلام" } }, "$t", "سلام" },
    };
    for (const TextCase& c : cases) {
        // Each case runs in its own scope, so one case's variables cannot leak into the next.
        const auto scope = run(QString::fromUtf8(c.command), c.args, c.vars);
        EXPECT_EQ(textOf(scope, QString::fromUtf8(c.resultVariable)), c.expected) << c.label;
    }
    // None of these cases, the short dates included, may raise a failure message.
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(PortalSystemCommandsTest, WeatherPictureNumbers)
{
    // Pairs of picture id and picture number at both edges of each range. 0 to 2 give 2, 3 to 12
    // give 9, 13 to 18 give 16, 19 to 25 give 24, 26 to 30 give 26 and 31 to 34 give 32. 35 to 40
    // go back to 9 and 41 to 47 to 16. 48, negative ids and large ids give 34.
    const QPair<int, int> cases[] = { { 0, 2 }, { 2, 2 }, { 3, 9 }, { 12, 9 }, { 13, 16 }, { 18, 16 }, { 19, 24 },
        { 25, 24 }, { 26, 26 }, { 30, 26 }, { 31, 32 }, { 34, 32 }, { 35, 9 }, { 40, 9 }, { 41, 16 }, { 47, 16 },
        { 48, 34 }, { -1, 34 }, { 1000, 34 } };
    for (const auto& [picId, number] : cases) {
        const auto scope = run(QStringLiteral("getWeatherPicName"), { { "picId", QString::number(picId) }, { "outputVar", "$o" } });
        // The number is placed in a fixed path, so id 3 gives "we/we_9d.png".
        EXPECT_EQ(textOf(scope, QStringLiteral("$o")), QStringLiteral("we/we_%1d.png").arg(number)) << picId;
    }
}

TEST_F(PortalSystemCommandsTest, MonthNamesAndNationalCodes)
{
    // A three-letter month name matches in any letter case; a full name such as "March" gives 0.
    EXPECT_EQ(ZezoruZoradaCommandRunner::setMonth(QStringLiteral("mar")), 3);
    EXPECT_EQ(ZezoruZoradaCommandRunner::setMonth(QStringLiteral("MaR")), 3);
    EXPECT_EQ(ZezoruZoradaCommandRunner::setMonth(QStringLiteral("Dec")), 12);
    EXPECT_EQ(ZezoruZoradaCommandRunner::setMonth(QStringLiteral("March")), 0);

    // Ten-digit codes differing only in the last digit ("1234567891" valid, "1234567890" not) show
    // that the tenth digit is checked against the others. Seven or eleven digits, a letter or an
    // empty code fail.
    const QPair<const char*, const char*> codes[] = {
        { "0012345679", "true" }, { "0123456789", "true" }, { "1234567891", "true" }, { "0000000019", "true" },
        { "123456789", "true" }, // read with a leading "0"
        { "12345679", "true" },  // read with "00"
        { "1234567890", "false" }, { "0012345678", "false" }, { "1234567", "false" }, { "12345678912", "false" },
        { "", "false" }, { "12345a6789", "false" },
    };
    for (const auto& [code, expected] : codes) {
        const auto scope = run(QStringLiteral("checkNationalCode"), { { "variable", "$c" }, { "result", "$r" } },
            { { "$c", QString::fromUtf8(code) } });
        // The result is written as the text "true" or "false", not left unset on failure.
        EXPECT_EQ(textOf(scope, QStringLiteral("$r")), QString::fromUtf8(expected)) << code;
    }
}

TEST_F(PortalSystemCommandsTest, PreviousYearOfToday)
{
    struct Case {
        QDate today;
        const char* expected;
    };
    const Case cases[] = {
        { QDate(2013, 3, 21), "1391/1/1" },   // 1 Farvardin 1392
        { QDate(2024, 3, 19), "1401/12/29" }, // 29 Esfand 1402
        { QDate(2025, 3, 20), "1402/12/29" }, // 30 Esfand 1403; 1402 has no 30th
        { QDate(2014, 10, 23), "1392/8/1" },  // 1 Aban 1393
    };
    for (const Case& c : cases) {
        // A fixed noon on the chosen day; only the date matters to the expected answers.
        Clock::setNow(QDateTime(c.today, QTime(12, 0)));
        const auto scope = run(QStringLiteral("getPrevYear"), { { "prevDate", "$p" } });
        EXPECT_EQ(textOf(scope, QStringLiteral("$p")), QString::fromUtf8(c.expected)) << c.today.toString().toStdString();
    }
}

TEST_F(PortalSystemCommandsTest, ImageTableLastsAcrossCommandsAndServices)
{
    // Two images are stored under the same key "logo", red then blue; the fetch below expects
    // blue, so a second addImage replaces the first.
    auto scope = imageScope();
    scope->getVariable(QStringLiteral("$img"))->setImageValue(filledImage(Qt::red));
    imageCommand("addImage", scope, "$img");
    scope->getVariable(QStringLiteral("$img"))->setImageValue(filledImage(Qt::blue));
    imageCommand("addImage", scope, "$img");

    // Another service, the same shared runner.
    item = MobileServiceItem::create();
    auto other = imageScope();
    imageCommand("fetchImage", other, "$out");
    EXPECT_EQ(other->getVariable(QStringLiteral("$out"))->getImageValue().pixelColor(0, 0), QColor(Qt::blue));

    // After resetImgTable the fetch writes a null image into $out, replacing the blue one it held.
    run(QStringLiteral("resetImgTable"));
    imageCommand("fetchImage", other, "$out");
    EXPECT_TRUE(other->getVariable(QStringLiteral("$out"))->getImageValue().isNull());
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(PortalSystemCommandsTest, SignalsAreRaisedAtOnce)
{
    // Both commands raise their signals while the action runs. The handlers under onSignals set $a
    // and $b, and both values must be there as soon as `start` returns, with no waiting on the
    // event loop.
    const auto action = start(QStringLiteral(
        "<workflow><workflowActions><action stateId='0'><vars><v name='$a' type='string'/><v name='$b' type='string'/></vars>"
        "<doCommand><systemCommand commandName='checkInternetConnection'><outputParams><p name='connectedSignal' value='up'/>"
        "</outputParams></systemCommand><systemCommand commandName='androidApplicationInstalled'><outputParams>"
        "<p name='installedSignal' value='there'/></outputParams></systemCommand></doCommand>"
        "<onSignals><a name='up'><doCommand><set variable='$a' value='up'/></doCommand></a>"
        "<a name='there'><doCommand><set variable='$b' value='there'/></doCommand></a></onSignals>"
        "</action></workflowActions></workflow>"));
    // A null action means the workflow did not parse or start; the reads below would then be
    // meaningless.
    ASSERT_TRUE(action);
    EXPECT_EQ(textOf(action->getLocalVariableProvidor(), QStringLiteral("$a")), QStringLiteral("up"));
    EXPECT_EQ(textOf(action->getLocalVariableProvidor(), QStringLiteral("$b")), QStringLiteral("there"));
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(PortalSystemCommandsTest, RandomNumbersStayBelowTheMaximum)
{
    // A negative maximum is read by its size: -7 gives values 0 to 6, and a maximum of 1 can only
    // give 0. Fifty draws per maximum make a value outside the range likely to show.
    for (const int maximum : { 10, 1, -7 }) {
        for (int draw = 0; draw < 50; ++draw) {
            const auto scope = run(QStringLiteral("getRandomNumber"),
                { { "maximum", QString::number(maximum) }, { "toVariable", "$r" } });
            bool number = false;
            const int value = textOf(scope, QStringLiteral("$r")).toInt(&number);
            ASSERT_TRUE(number);
            ASSERT_GE(value, 0);
            ASSERT_LT(value, std::abs(maximum));
        }
    }
    // A maximum of 0 is a clear failure, not a division by zero.
    const auto scope = run(QStringLiteral("getRandomNumber"), { { "maximum", "0" }, { "toVariable", "$r" } }, { { "$r", "kept" } });
    // The failed draw leaves the target variable as it was.
    EXPECT_EQ(textOf(scope, QStringLiteral("$r")), QStringLiteral("kept"));
    // Exactly one failure message: the zero maximum reports once.
    EXPECT_EQ(failureMessages(), 1);
}

TEST_F(PortalSystemCommandsTest, FilesGoOnlyIntoTheDownloadsFolder)
{
    // The leading "!" is dropped from the saved name, so both saves go to "notes.txt". The second
    // save replaces the first text rather than adding to it.
    run(QStringLiteral("saveToFile"), { { "fileName", "!notes.txt" }, { "data", "$d" } }, { { "$d", "اول" } });
    run(QStringLiteral("saveToFile"), { { "fileName", "!notes.txt" }, { "data", "$d" } }, { { "$d", "دوم" } });
    QFile saved(downloads(QStringLiteral("notes.txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), QStringLiteral("دوم"));

    // Names that climb with "..", point into a subfolder, are absolute or empty, or put "!" in
    // front of "..", must write nothing. The checks below look both beside Downloads and one level
    // above Documents.
    for (const char* name : { "../escape.txt", "sub/x.txt", "!../../escape.txt", "", "/tmp/abs.txt" })
        run(QStringLiteral("saveToFile"), { { "fileName", "$n" }, { "data", "$d" } },
            { { "$n", QString::fromUtf8(name) }, { "$d", "x" } });
    EXPECT_FALSE(QFile::exists(folder.documents() + QStringLiteral("/escape.txt")));
    EXPECT_FALSE(QFile::exists(QDir(folder.documents()).filePath(QStringLiteral("../escape.txt"))));
    EXPECT_EQ(QDir(folder.documents() + QStringLiteral("/Downloads")).entryList(QDir::Files), QStringList { "notes.txt" });
    // Refused names raise no message.
    EXPECT_TRUE(messages().isEmpty());

    auto scope = NorvikLocalVariableProvidor::init();
    auto image = NorvikVariableValue::init(NorvikVariableValue::_IMAGE);
    image->setImageValue(filledImage(Qt::green));
    scope->setVariable(QStringLiteral("$pic"), image);
    // The image is written as base64 of PNG bytes, whatever the file name's extension.
    runList(QStringLiteral("<systemCommand commandName='saveImageToFile'><outputParams><p name='fileName' value='pic.txt'/>"
                           "<p name='image' value='$pic'/></outputParams></systemCommand>"),
        scope);
    QFile picture(downloads(QStringLiteral("pic.txt")));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    // Decoding as PNG after base64 checks both layers of the format; the size and the corner pixel
    // then prove the image was kept whole.
    const QImage decoded = QImage::fromData(QByteArray::fromBase64(picture.readAll()), "PNG");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), QSize(2, 3));
    EXPECT_EQ(decoded.pixelColor(1, 2), QColor(Qt::green));
}


// A save that fails part way leaves the file as the last whole save wrote it,
// with nothing beside it; the next save that can be written replaces it.
TEST_F(PortalSystemCommandsTest, AFailedSaveKeepsTheEarlierFile)
{
    const auto save = [&](const QString& data) {
        run(QStringLiteral("saveToFile"), { { "fileName", "notes.txt" }, { "data", "$d" } }, { { "$d", data } });
    };
    // "(no file)" makes a missing file read as a visible mismatch rather than an empty string.
    const auto saved = [&] {
        QFile file(downloads(QStringLiteral("notes.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(no file)");
    };
    save(QStringLiteral("یادداشت اول"));
    {
        // The size limit holds only within this block. The 20000-character save is larger than
        // 4096, so its write fails part way.
        FileSizeLimit limit(4096);
        save(QString(20000, QLatin1Char('x')));
    }
    EXPECT_EQ(saved(), QStringLiteral("یادداشت اول"));
    // Hidden files are listed too, so a partial or temporary file left beside notes.txt would show
    // here.
    EXPECT_EQ(QDir(folder.documents() + QStringLiteral("/Downloads")).entryList(QDir::Files | QDir::Hidden),
        QStringList { "notes.txt" });

    // With the limit gone, a save of the same size succeeds and replaces the earlier text
    // completely.
    save(QString(20000, QLatin1Char('y')));
    EXPECT_EQ(saved(), QString(20000, QLatin1Char('y')));
}

// Page-ending commands against one service that goes through the module cache. The tests look it
// up in the cache as "77a", and it has three pages on the host beside a view of the test's own.
class PageEndingTest : public PortalSystemCommandsTest {
protected:
    void SetUp() override
    {
        PortalSystemCommandsTest::SetUp();
        own = new UIView();
        hostView()->addSubview(own);
        // A service opened through the module cache, with three pages on the host.
        item = MobileServiceRunner::createModule(77, QStringLiteral("a"));
        item->setContentType(MobileServiceItem::SERVICE_INTERNET);
        // Empty workflow and pages are enough to give the item a page provider, which the tests
        // check for being released or kept.
        NorvikModuleRuntime::createObjects(item.get(), QStringLiteral("<workflow><workflowActions/></workflow>"),
            QStringLiteral("<pages/>"), QStringLiteral(""));
        for (int n = 0; n < 3; ++n)
            pages.append(showPage(item.get()));
    }
    void runNamed(const char* name) { run(QString::fromUtf8(name)); }
    // True when any page not yet deleted still has its view directly on the host.
    bool pagesOnHost() const
    {
        for (const auto& page : pages) {
            if (page && page->view()->parentWidget() == hostView())
                return true;
        }
        return false;
    }
    // True only once every page object has been deleted; it means something only after
    // flushDeletes has run the deferred deletes.
    bool allPagesReleased() const
    {
        for (const auto& page : pages) {
            if (page)
                return false;
        }
        return true;
    }

    UIView* own = nullptr;
    // QPointer reads as null once a page is deleted, so the checks above never touch a freed page.
    QList<QPointer<TestPage>> pages;
};

TEST_F(PageEndingTest, BackToPortalRemovesEveryPageAndReleasesTheCachedModule)
{
    // A caption other than the two that keep the service, so backToPortal ends it fully.
    ZeltoUtils::setCurrentPageCaption(QStringLiteral("نتایج"));
    runNamed("backToPortal");
    EXPECT_FALSE(pagesOnHost());
    EXPECT_EQ(hostView()->subviews(), QList<QWidget*> { own });
    // A null page provider and a missing cache entry show that the module itself was released, not
    // just its pages hidden.
    EXPECT_EQ(NorvikModuleRuntime::pageProvider(item.get()), nullptr);
    EXPECT_FALSE(MobileServiceRunner::isCached(QStringLiteral("77a")));
    flushDeletes();
    EXPECT_TRUE(allPagesReleased());
    EXPECT_EQ(failureMessages(), 0);
}

TEST_F(PageEndingTest, BackToPortalKeepsTheServiceUnderTheSignUpAndResultCaptions)
{
    // The two captions under which backToPortal is expected to leave the service alone.
    const QString captions[] = { QStringLiteral("صفحه \u0639\u0636\u0648\u064A\u062A"),
        QStringLiteral("\u0646\u062A\u064A\u062C\u0647 \u062F\u0631\u062E\u0648\u0627\u0633\u062A") };
    // Running twice in a row shows that nothing is removed on either pass: still three pages
    // shown, still cached.
    for (const QString& caption : captions) {
        ZeltoUtils::setCurrentPageCaption(caption);
        runNamed("backToPortal");
        EXPECT_TRUE(pagesOnHost());
        EXPECT_EQ(NorvikModuleRuntime::pageProvider(item.get())->getShowedListPages().size(), 3);
        EXPECT_TRUE(MobileServiceRunner::isCached(QStringLiteral("77a")));
    }
}

TEST_F(PageEndingTest, BackToPortalWithoutAServiceOnlyTestsTheCaption)
{
    // With no service, nothing is removed: the host keeps its own view and the three pages, four
    // subviews in all.
    ZezoruZoradaCommandRunner::backToPortal(nullptr);
    EXPECT_EQ(hostView()->subviews().size(), 4);
    EXPECT_TRUE(MobileServiceRunner::isCached(QStringLiteral("77a")));
}

TEST_F(PageEndingTest, BackToPortalOfAServiceWithoutAKeyKeepsItsModule)
{
    // Without a key the pages still leave the host, but the page provider stays.
    item->set_KEY(QString());
    runNamed("backToPortal");
    EXPECT_FALSE(pagesOnHost());
    EXPECT_NE(NorvikModuleRuntime::pageProvider(item.get()), nullptr);
}

TEST_F(PageEndingTest, ModuleFinishedRemovesThePagesEvenUnderTheResultCaption)
{
    // The result caption that stops backToPortal does not stop moduleFinished.
    ZeltoUtils::setCurrentPageCaption(QStringLiteral("\u0646\u062A\u064A\u062C\u0647 \u062F\u0631\u062E\u0648\u0627\u0633\u062A"));
    runNamed("moduleFinished");
    EXPECT_FALSE(pagesOnHost());
    EXPECT_EQ(hostView()->subviews(), QList<QWidget*> { own });
    // Unlike backToPortal, moduleFinished keeps the page provider and the cache entry and only
    // empties the list of shown pages.
    ASSERT_NE(NorvikModuleRuntime::pageProvider(item.get()), nullptr);
    EXPECT_TRUE(NorvikModuleRuntime::pageProvider(item.get())->getShowedListPages().isEmpty());
    EXPECT_TRUE(MobileServiceRunner::isCached(QStringLiteral("77a")));
    flushDeletes();
    EXPECT_TRUE(allPagesReleased());
}

TEST_F(PortalSystemCommandsTest, WebServiceCallAsksASignedOutUserToSignUp)
{
    // A signed-up user's call goes to the client (here without an address to send to).
    MobileSettings::getInstance().setActivate(true);
    run(QStringLiteral("webServiceCall"), { { "methodName", "x" } });
    EXPECT_TRUE(hostView()->subviews().isEmpty());
    EXPECT_EQ(messages(), QStringList { NorvikRequestSender::kNoConnectionMessage });
    closeAlertsAndComposers();

    // Signed out, the call instead lays one screen filling the host, holding one membership
    // screen, and raises no message.
    MobileSettings::getInstance().setActivate(false);
    run(QStringLiteral("webServiceCall"), { { "methodName", "x" } });
    ASSERT_EQ(hostView()->subviews().size(), 1);
    auto* screen = qobject_cast<UIView*>(hostView()->subviews().first());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->frame(), hostView()->bounds());
    EXPECT_EQ(host->findChildren<ZeltoMembership*>().size(), 1);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PortalSystemCommandsTest, ShowDialogModalCoversTheCurrentPageAndClosesTheBoxes)
{
    // A dialog profile "ask" with ok and cancel buttons, and the styles it names, written as
    // design files. The managers are reset next so they read these files instead of anything
    // cached.
    folder.writeResource(QStringLiteral("profiletest.x"), buildDesignFile(QStringLiteral(
        "<p><profile name='ask' style='dialog'><box name='buttons'><i name='ok' style='button' text='تایید'/>"
        "<i name='cancel' style='button' text='انصراف'/></box></profile></p>")));
    folder.writeResource(QStringLiteral("styletest.x"), buildDesignFile(QStringLiteral(
        "<s><style name='dialog' width='200' height='120'/><style name='button' width='60' height='30'/></s>")));
    NorvikProfileManager::resetForTesting();
    NorvikStyleManager::resetForTesting();
    // Objects are created again after the reset, so the page shown below uses the new profile and
    // styles.
    NorvikModuleRuntime::createObjects(item.get(), QStringLiteral("<workflow><workflowActions/></workflow>"),
        QStringLiteral("<pages/>"), QStringLiteral(""));
    TestPage* page = showPage(item.get());

    // Program type 1 shows the wait box without its delay, as above, so it is up before the dialog
    // opens.
    MobileSettings::getInstance().setProgramType(1);
    ZeltoUtils::showWaiting();
    ASSERT_TRUE(QTest::qWaitFor([] { return ZeltoUtils::waitBox() && ZeltoUtils::waitBox()->isVisible(); }, kComesWithinMs));
    run(QStringLiteral("ShowDialogModal"),
        { { "profile", "ask" }, { "okElement", "ok" }, { "cancelElement", "cancel" }, { "okSignal", "yes" },
            { "cancelSignal", "no" } });
    // The dialog lies inside the current page's view, carrying the signal and element names given
    // as arguments.
    const auto dialogs = page->view()->findChildren<ModalDialog*>();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0]->getOkSignal(), QStringLiteral("yes"));
    EXPECT_EQ(dialogs[0]->getCancelElement(), QStringLiteral("cancel"));
    EXPECT_TRUE(page->hasModal());
    // Opening the dialog takes the wait box down.
    EXPECT_FALSE(ZeltoUtils::waitBox()->isVisible());
    EXPECT_EQ(failureMessages(), 0);
    // Reset again so later tests do not see this test's profile and styles.
    NorvikProfileManager::resetForTesting();
    NorvikStyleManager::resetForTesting();
}

// Each book command lays its cover on the page host; two seconds on, the cover
// is gone and the book's index lies over the window. The city guide's two
// commands lay their screen on the page host at once.
TEST_F(PortalSystemCommandsTest, BookAndCityGuideCommandsOpenTheirScreens)
{
    // A 320 by 480 parent for the host, so "visible to the window" and "laid on the window" have a
    // top-level view to refer to.
    auto* window = new UIView();
    window->setFrame(QRectF(0, 0, 320, 480));
    window->addSubview(hostView());
    struct Case {
        const char* command;
        const char* index;
    };
    // The class expected for each book's index; for the Sahife book it is "SahifeBook".
    const Case books[] = { { "showVerselinBook", "VerselinIndex" }, { "showNahjBook", "NahjIndex" }, { "showSahifeBook", "SahifeBook" } };
    for (const Case& c : books) {
        SCOPED_TRACE(c.command);
        run(QString::fromUtf8(c.command));
        const auto splashes = hostView()->findChildren<BooksSplashPage*>();
        ASSERT_EQ(splashes.size(), 1);
        // At first the cover is the only thing on the host.
        EXPECT_EQ(hostView()->subviews(), QList<QWidget*> { splashes[0]->view() });
        // QPointer so the index's deletion after prevPage can be seen as null.
        QPointer<ContentScreen> index = splashes[0]->index();
        ASSERT_TRUE(index);
        EXPECT_STREQ(index->metaObject()->className(), c.index);
        // The index may take the whole splash time plus the usual margin to come into view.
        ASSERT_TRUE(QTest::qWaitFor([&] { return index->view()->isVisibleTo(window); }, BooksSplashPage::kSplashMs + kComesWithinMs));
        flushDeletes();
        EXPECT_TRUE(hostView()->subviews().isEmpty()) << "the cover is gone";
        EXPECT_EQ(index->view()->parentWidget(), window);
        // Leaving the index deletes it once deferred deletes are flushed, so the next book starts
        // from an empty host.
        index->prevPage();
        flushDeletes();
        EXPECT_FALSE(index);
    }

    run(QStringLiteral("showCityDB"));
    const auto lists = hostView()->findChildren<CityDBListPage*>();
    ASSERT_EQ(lists.size(), 1);
    // Parent id -1 is the list the guide opens with.
    EXPECT_EQ(lists[0]->parentId(), -1);
    EXPECT_EQ(hostView()->subviews(), QList<QWidget*> { lists[0]->view() });
    lists[0]->prevPage();
    flushDeletes();

    run(QStringLiteral("showCityDBSearch"));
    const auto searches = hostView()->findChildren<CityDBSearchPage*>();
    ASSERT_EQ(searches.size(), 1);
    EXPECT_EQ(hostView()->subviews(), QList<QWidget*> { searches[0]->view() });
    searches[0]->prevPage();
    flushDeletes();
    EXPECT_TRUE(hostView()->subviews().isEmpty());
    EXPECT_EQ(failureMessages(), 0);
    // The host is taken off the window before the window is deleted; a Qt parent deletes its
    // children, and the host must outlive this test.
    UIView::removeFromSuperview(hostView());
    delete window;
}

TEST_F(PortalSystemCommandsTest, PrayerPageOpensOverTheHostAndLeavesThroughBackToPortal)
{
    // The prayer page lies on the host as its only subview and fills the dynamic screen size.
    run(QStringLiteral("showPrayTimesPage"));
    const auto pages = host->findChildren<OwghatPage*>();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(hostView()->subviews(), QList<QWidget*> { pages[0]->view() });
    EXPECT_EQ(pages[0]->view()->frame(), ZeltoUtils::getDynamicScreenSize());

    // Its back action runs "backToPortal" without a service: nothing else changes.
    auto* own = new UIView();
    hostView()->addSubview(own);
    // Sending the button's touch-up action stands in for a tap on the back button.
    pages[0]->backButton()->sendActions(UIButton::Event::TouchUpInside);
    flushDeletes();
    // Only the test's own view remains: a backToPortal without a service removes nothing else, and
    // no failure is reported.
    EXPECT_EQ(hostView()->subviews(), QList<QWidget*> { own });
    EXPECT_EQ(failureMessages(), 0);
}
