// The twenty engine-level system commands, run through a real command runner
// with the portal's runner installed in the engine.
#include "PortalCommandFixture.h"

#include "engine/NorvikDataSource.h"
#include "engine/NorvikDataSourceField.h"
#include "foundation/Clock.h"
#include "foundation/GeoLocation.h"
#include "foundation/LM.h"
#include "foundation/LanguageManager.h"
#include "foundation/QZPersianCal.h"
#include "foundation/TobrinDatabaseHelper.h"
#include "gen/LanguageTableGenerator.h"
#include "platform/AlertView.h"
#include "platform/DeviceInfo.h"
#include "platform/LocationManager.h"
#include "platform/MessageComposeViewController.h"
#include "portal/NorvikSystemCommandRunner.h"
#include "portal/ZeltoMembership.h"
#include "toolkit/Application.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/NorvikStyleManager.h"
#include "support/Waits.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// One command whose result lands in one variable.
struct TextCase {
    const char* label;
    const char* command;
    PortalCommandTest::Args args;
    PortalCommandTest::Vars vars;
    const char* resultVariable;
    QString expected;
};

// Receives what gotoWebAddress hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

} // namespace

class EngineSystemCommandsTest : public PortalCommandTest {};

// Each case runs one command with its own arguments and preset variables, then reads a single
// result variable as text; the label is streamed onto any failed expectation so the failing case
// can be identified.
TEST_F(EngineSystemCommandsTest, TextAndDateCommands)
{
    // The second character lies outside the Basic Multilingual Plane, so QString stores it as a
    // surrogate pair: one unit for "a" plus two for it gives the expected length 3. getLength
    // therefore counts UTF-16 units, not characters.
    const QString units = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600");
    // "aaa" with "aa" replaced by "b" gives "ba": matches are taken left to right and do not
    // overlap. The stripped markup keeps eight spaces between the words and none at the ends. In
    // the third replace case, oldOne and newOne are read from variables, the empty newOne deletes
    // each "*", and the output overwrites its own source $s. 1403/12/30 is a valid Esfand leap
    // day, and the Gregorian output pads month and day to two digits.
    const TextCase cases[] = {
        { "length of empty", "getLength", { { "variable", "$s" }, { "to", "$n" } }, { { "$s", "" } }, "$n", "0" },
        { "length in units", "getLength", { { "variable", "$s" }, { "to", "$n" } }, { { "$s", units } }, "$n", "3" },
        { "length of Persian", "getLength", { { "variable", "$s" }, { "to", "$n" } }, { { "$s", "سلام" } }, "$n", "4" },
        { "strip markup", "striphtml", { { "from", "$s" }, { "to", "$t" } }, { { "$s", " <b>hi</b> #x>there " } }, "$t",
            "hi        there" },
        { "kernel version", "getKernelVersion", { { "to", "$t" } }, {}, "$t", "3" },
        { "version", "getVersion", { { "to", "$t" } }, {}, "$t", "2" },
        { "application", "getApplication", { { "to", "$t" } }, {}, "$t", "IOS" },
        { "replace dots", "stringReplace", { { "from", "$s" }, { "oldOne", "." }, { "newOne", "/" }, { "to", "$t" } },
            { { "$s", "1392.01.05" } }, "$t", "1392/01/05" },
        { "replace without overlap", "stringReplace",
            { { "from", "$s" }, { "oldOne", "aa" }, { "newOne", "b" }, { "to", "$t" } }, { { "$s", "aaa" } }, "$t", "ba" },
        { "replace from a variable", "stringReplace",
            { { "from", "$s" }, { "oldOne", "$o" }, { "newOne", "$n" }, { "to", "$s" } },
            { { "$s", "a*b*c" }, { "$o", "*" }, { "$n", "" } }, "$s", "abc" },
        { "jalali to gregorian", "jalali2GregorianDate", { { "fromJalali", "$j" }, { "toGregorian", "$g" } },
            { { "$j", "1392/1/1" } }, "$g", "2013/03/21" },
        { "leap esfand 30", "jalali2GregorianDate", { { "fromJalali", "$j" }, { "toGregorian", "$g" } },
            { { "$j", "1403/12/30" } }, "$g", "2025/03/20" },
    };
    for (const TextCase& c : cases) {
        const auto scope = run(QString::fromUtf8(c.command), c.args, c.vars);
        EXPECT_EQ(textOf(scope, QString::fromUtf8(c.resultVariable)), c.expected) << c.label;
    }
    // No case may raise a failure message, including the empty string and the leap-day date.
    EXPECT_EQ(failureMessages(), 0);
}

// The cases show a half-open range: start is inclusive and end exclusive, so 1..3 on "abcdef"
// gives "bc". An empty range such as 2..2 gives empty text. An end past the length, a negative
// start, a reversed pair, or a start equal to the length gives the whole text, even though 6..6 is
// also empty.
TEST_F(EngineSystemCommandsTest, SubStringTakesARangeInsideTheTextOrTheWholeText)
{
    struct Range {
        const char* start;
        const char* end;
        QString expected;
    };
    const Range ranges[] = {
        { "2", "2", "" }, { "0", "6", "abcdef" }, { "1", "3", "bc" }, { "5", "6", "f" },
        { "2", "9", "abcdef" }, { "-1", "2", "abcdef" }, { "4", "2", "abcdef" }, { "6", "6", "abcdef" },
    };
    for (const Range& r : ranges) {
        const auto scope = run(QStringLiteral("subString"),
            { { "fromVariable", "$s" }, { "start", QString::fromUtf8(r.start) }, { "end", QString::fromUtf8(r.end) },
                { "toVariable", "$t" } },
            { { "$s", "abcdef" } });
        EXPECT_EQ(textOf(scope, QStringLiteral("$t")), r.expected) << r.start << ".." << r.end;
    }
    // A bound that is no integer fails the list like any other bad number.
    const auto scope = run(QStringLiteral("subString"),
        { { "fromVariable", "$s" }, { "start", "x" }, { "end", "2" }, { "toVariable", "$t" } }, { { "$s", "abc" } });
    EXPECT_EQ(textOf(scope, QStringLiteral("$t")), QStringLiteral(""));
    EXPECT_EQ(failureMessages(), 1);
}

TEST_F(EngineSystemCommandsTest, OutputsNamedByALiteralOrDifferentlyCasedNamesChangeNothing)
{
    // "plain" has no leading $, so it names no variable; getVersion writes nowhere and the
    // unrelated $v keeps its preset value.
    const auto literal = run(QStringLiteral("getVersion"), { { "to", "plain" } }, { { "$v", "kept" } });
    EXPECT_EQ(textOf(literal, QStringLiteral("$v")), QStringLiteral("kept"));

    // Command names are matched case-sensitively. Each of these spellings behaves like an unknown
    // command: $n stays empty.
    for (const char* name : { "getlength", "GETLENGTH", "GetLength", "noSuchCommand" }) {
        const auto scope = run(QString::fromUtf8(name), { { "variable", "$s" }, { "to", "$n" } }, { { "$s", "abc" } });
        EXPECT_EQ(textOf(scope, QStringLiteral("$n")), QStringLiteral("")) << name;
    }
    // Neither the literal output name nor the unknown commands produce any message at all.
    EXPECT_TRUE(messages().isEmpty());
}

// The clock is pinned to 2013-03-21, which is 1392/01/01 in the Persian calendar. The expected
// text pads the month but not the day, matching the pattern "y/MM/d", and uses Persian digits.
TEST_F(EngineSystemCommandsTest, GetTodayWritesThePersianDateAndKeepsThePattern)
{
    Clock::setNow(QDateTime(QDate(2013, 3, 21), QTime(10, 0)));
    const auto scope = run(QStringLiteral("getToday"), { { "to", "$t" } });
    EXPECT_EQ(textOf(scope, QStringLiteral("$t")), QZPersianCal::westernToPersianNumbers(QStringLiteral("1392/01/1")));
    // After getToday runs, the shared Persian formatter still has its pattern.
    EXPECT_EQ(QZPersianCal::persianDateFormatter().dateFormat(), QStringLiteral("y/MM/d"));
}

TEST_F(EngineSystemCommandsTest, LocationIsNullUntilAReaderHasAPosition)
{
    const PortalCommandTest::Args args { { "latitude", "$lat" }, { "longitude", "$lon" } };
    // Before any GpsConnect there is no reader, so both outputs hold the literal text "null".
    auto scope = run(QStringLiteral("GpsGetMyLocation"), args);
    EXPECT_EQ(textOf(scope, QStringLiteral("$lat")), QStringLiteral("null"));
    EXPECT_EQ(textOf(scope, QStringLiteral("$lon")), QStringLiteral("null"));

    // With a fixed coordinate in place, the new reader receives a position asynchronously. The
    // wait below polls until the latitude is set or kComesWithinMs elapses.
    LocationProvider::instance().setFixedCoordinate(Coordinate { 32.65, 51.67 });
    run(QStringLiteral("GpsConnect"));
    GeoLocation* first = NorvikSystemCommandRunner::sharedLocation();
    ASSERT_TRUE(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->getLat().isNull(); }, kComesWithinMs));
    scope = run(QStringLiteral("GpsGetMyLocation"), args);
    // Coordinates are written with six decimal places, so 32.65 becomes "32.650000".
    EXPECT_EQ(textOf(scope, QStringLiteral("$lat")), QStringLiteral("32.650000"));
    EXPECT_EQ(textOf(scope, QStringLiteral("$lon")), QStringLiteral("51.670000"));

    // A second connect replaces the shared reader, which starts without a position.
    run(QStringLiteral("GpsConnect"));
    EXPECT_NE(NorvikSystemCommandRunner::sharedLocation(), nullptr);
    // This read comes straight after the second connect, before the new reader has a position, so
    // it still sees null.
    scope = run(QStringLiteral("GpsGetMyLocation"), args);
    EXPECT_EQ(textOf(scope, QStringLiteral("$lat")), QStringLiteral("null"));
    // The fixed coordinate is cleared so that later tests do not inherit a position.
    LocationProvider::instance().setFixedCoordinate(std::nullopt);
}

// The composer body is the message, a colon, then a device name chosen by the idiom. With an empty
// message, both the body text and the recipient switch to the membership fallbacks.
TEST_F(EngineSystemCommandsTest, SmsSendOffersTheComposerWithTheDeviceName)
{
    struct Case {
        const char* label;
        DeviceIdiom idiom;
        QString message;
        QString phone;
        QString body;
        QString recipient;
    };
    const Case cases[] = {
        { "phone", DeviceIdiom::Phone, "عضویت", "3000123", "عضویت:iPhone", "3000123" },
        { "tablet", DeviceIdiom::Tablet, "عضویت", "3000123", "عضویت:iPad", "3000123" },
        { "empty message", DeviceIdiom::Phone, "", "3000123", ZeltoMembership::fallbackMessage() + ":iPhone",
            ZeltoMembership::fallbackNumber() },
    };
    for (const Case& c : cases) {
        DeviceInfo::instance().setIdiom(c.idiom);
        run(QStringLiteral("SMSSend"), { { "toPhone", "$p" }, { "message", "$m" } }, { { "$p", c.phone }, { "$m", c.message } });
        const auto shown = MessageComposeViewController::visibleComposers();
        // Exactly one composer must be open per send, so a composer left over from an earlier case
        // would fail here.
        ASSERT_EQ(shown.size(), 1) << c.label;
        EXPECT_EQ(shown[0]->body(), c.body) << c.label;
        EXPECT_EQ(shown[0]->recipients(), QStringList { c.recipient }) << c.label;
        // The user's answer closes it and leaves nothing behind.
        QTest::mouseClick(shown[0]->cancelButton(), Qt::LeftButton);
        // flushDeletes processes deferred deletions; without it, the cancelled composer could
        // still be listed.
        flushDeletes();
        EXPECT_TRUE(MessageComposeViewController::visibleComposers().isEmpty()) << c.label;
    }
    // The fallback message text is fixed here so that a change to it shows up as a failure.
    EXPECT_EQ(ZeltoMembership::fallbackMessage(), QStringLiteral("KouwpkcCdnurwlirxpzWclr"));

    // When text sending is unavailable, SMSSend opens no composer.
    MessageComposeViewController::setCanSendText(false);
    run(QStringLiteral("SMSSend"), { { "toPhone", "$p" }, { "message", "$m" } }, { { "$p", "1" }, { "$m", "x" } });
    EXPECT_TRUE(MessageComposeViewController::visibleComposers().isEmpty());
}

TEST_F(EngineSystemCommandsTest, GotoWebAddressOpensOnlyWebAddresses)
{
    // A handler is registered for every scheme tried, so each URL the command opens lands in the
    // recorder instead of reaching the desktop.
    UrlRecorder recorder;
    for (const char* scheme : { "http", "https", "file", "ftp", "mailto", "javascript" })
        QDesktopServices::setUrlHandler(QString::fromUtf8(scheme), &recorder, "open");
    // Each of these is refused: non-web schemes, empty text, text that is not a URL, and an http
    // address with no host.
    const char* const refused[] = { "file:///etc/passwd", "ftp://example.org/a", "javascript:alert(1)",
        "mailto:a@example.org", "", "not a url", "http://" };
    for (const char* url : refused)
        run(QStringLiteral("gotoWebAddress"), { { "url", "$u" } }, { { "$u", QString::fromUtf8(url) } });
    EXPECT_TRUE(recorder.opened.isEmpty());

    run(QStringLiteral("gotoWebAddress"), { { "url", "$u" } }, { { "$u", "https://portal.example/a?b=1" } });
    // An uppercase scheme is still accepted. QUrl normalises schemes to lowercase, so the recorded
    // scheme reads "http".
    run(QStringLiteral("gotoWebAddress"), { { "url", "$u" } }, { { "$u", "HTTP://Portal.Example/" } });
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("https://portal.example/a?b=1")));
    EXPECT_EQ(recorder.opened[1].scheme(), QStringLiteral("http"));
    // The handlers are removed because QDesktopServices registrations are process-wide and would
    // otherwise outlive this test.
    for (const char* scheme : { "http", "https", "file", "ftp", "mailto", "javascript" })
        QDesktopServices::unsetUrlHandler(QString::fromUtf8(scheme));
}

TEST_F(EngineSystemCommandsTest, SaveDataSourceStoresTheTableOnceAndLeavesItTemporary)
{
    // The stored key joins the prefix "77" and the table name "Notes" with an underscore, as the
    // load of "77_Notes" below shows.
    auto table = NorvikDataSource::init(QStringLiteral("Notes"), false, 0, QStringLiteral("77"), {});
    table->addField(NorvikDataSourceField(QStringLiteral("title"), NorvikDataSourceField::TYPE_STRING, QString()));
    auto nameValues = table->createEmptyNameValueStructure();
    NorvikDataSource::prepareRowForStore(nameValues, QStringLiteral("title"), QStringLiteral("first"));
    table->insertRow(NorvikDataSourceRow::init(table, nameValues));

    auto scope = NorvikLocalVariableProvidor::init();
    auto variable = NorvikVariableValue::init(NorvikVariableValue::_DATASOURCE);
    variable->setDataSourceValue(table);
    scope->setVariable(QStringLiteral("$ds"), variable);
    // The command is run from list XML against a prepared scope, because the data source must
    // already sit in $ds as a data source value.
    runList(QStringLiteral("<systemCommand commandName='saveDataSource'><outputParams><p name='dataSource' value='$ds'/>"
                           "</outputParams></systemCommand>"),
        scope);

    // Saving writes the rows but does not mark the table permanent.
    EXPECT_FALSE(table->isPermanent());
    const QByteArray stored = TobrinDatabaseHelper::getInstance().loadTobrinTable(QStringLiteral("77_Notes"));
    ASSERT_FALSE(stored.isNull());
    // A fresh table with the same field layout is used so that the row count and value prove the
    // stored bytes alone hold the row.
    auto reloaded = NorvikDataSource::init(QStringLiteral("Notes"), false, 0, QStringLiteral("77"), {});
    reloaded->addField(NorvikDataSourceField(QStringLiteral("title"), NorvikDataSourceField::TYPE_STRING, QString()));
    ASSERT_TRUE(reloaded->loadFromStream(stored));
    ASSERT_EQ(reloaded->getRowsCount(), 1);
    EXPECT_EQ(reloaded->getRowByIndex(0)->getFieldValue(0), QStringLiteral("first"));

    // A variable without a data source is a clear failure, not a crash.
    run(QStringLiteral("saveDataSource"), { { "dataSource", "$none" } });
    EXPECT_EQ(failureMessages(), 1);
}

// Installs a two-language table with one key, where only the first language is flagged true, then
// resets both language singletons so they read it. TearDown resets them again so later tests do
// not see this table.
class LanguageCommandsTest : public EngineSystemCommandsTest {
protected:
    void SetUp() override
    {
        EngineSystemCommandsTest::SetUp();
        LanguageTableSource table;
        table.languages = { { QStringLiteral("فارسی"), true }, { QStringLiteral("English"), false } };
        table.keys = { { QStringLiteral("@ok"), { QStringLiteral("تایید"), QStringLiteral("OK") } } };
        folder.writeResource(QStringLiteral("L.bin"), buildLanguageTable(table));
        LanguageManager::resetForTesting();
        LM::resetForTesting();
    }
    void TearDown() override
    {
        LanguageManager::resetForTesting();
        LM::resetForTesting();
        EngineSystemCommandsTest::TearDown();
    }
    // LanguageGet's output variable is named indirectly: $name holds the text "$index", so the
    // result lands in $index. $index is preset empty, so a missing result reads as empty text.
    QString languageIndex()
    {
        auto scope = NorvikLocalVariableProvidor::init();
        scope->setVariable(QStringLiteral("$name"), NorvikVariableValue::fromString(QStringLiteral("$index")));
        scope->setVariable(QStringLiteral("$index"), NorvikVariableValue::fromString(QStringLiteral("")));
        runList(QStringLiteral("<systemCommand commandName='LanguageGet'><outputParams><p name='toVariable' value='$name'/>"
                               "</outputParams></systemCommand>"),
            scope);
        return textOf(scope, QStringLiteral("$index"));
    }
};

TEST_F(LanguageCommandsTest, SetStoresTheIndexAndSwitchesTheInterfaceLanguage)
{
    // Index 1 is the second entry, English. The interface language and the manager's first entry
    // both report it afterwards.
    run(QStringLiteral("LanguageSet"), { { "languageIndex", "1" } });
    EXPECT_EQ(languageIndex(), QStringLiteral("1"));
    EXPECT_EQ(LM::lang(), LM::English());
    EXPECT_EQ(LanguageManager::getInstance()->getFirst()->title(), QStringLiteral("English"));

    run(QStringLiteral("LanguageSet"), { { "languageIndex", "0" } });
    EXPECT_EQ(LM::lang(), LM::Farsi());

    // An index the table lacks is still stored; the language stays.
    run(QStringLiteral("LanguageSet"), { { "languageIndex", "7" } });
    EXPECT_EQ(languageIndex(), QStringLiteral("7"));
    EXPECT_EQ(LM::lang(), LM::Farsi());
    EXPECT_EQ(failureMessages(), 0);
}

// The output data source is named through $target, which holds "$langs". Each run appends both
// titles in table order, so two runs give four rows.
TEST_F(LanguageCommandsTest, GetListAppendsTheTitlesEveryTime)
{
    auto table = NorvikDataSource::init(QStringLiteral("Langs"), false, 0, QStringLiteral("77"), {});
    table->addField(NorvikDataSourceField(QStringLiteral("title"), NorvikDataSourceField::TYPE_STRING, QString()));
    auto scope = NorvikLocalVariableProvidor::init();
    auto variable = NorvikVariableValue::init(NorvikVariableValue::_DATASOURCE);
    variable->setDataSourceValue(table);
    scope->setVariable(QStringLiteral("$langs"), variable);
    scope->setVariable(QStringLiteral("$target"), NorvikVariableValue::fromString(QStringLiteral("$langs")));
    const QString command = QStringLiteral("<systemCommand commandName='LanguageGetList'><outputParams>"
                                           "<p name='toDataSource' value='$target'/></outputParams></systemCommand>");
    runList(command, scope);
    runList(command, scope);
    ASSERT_EQ(table->getRowsCount(), 4);
    const QStringList titles { table->getRowByIndex(0)->getFieldValue(0), table->getRowByIndex(1)->getFieldValue(0),
        table->getRowByIndex(2)->getFieldValue(0), table->getRowByIndex(3)->getFieldValue(0) };
    EXPECT_EQ(titles, (QStringList { "فارسی", "English", "فارسی", "English" }));
    // The variable still holds the very table object, so the command appended to it instead of
    // replacing it.
    EXPECT_EQ(variable->getDataSourceValue(), table);
    EXPECT_EQ(failureMessages(), 0);
}

// Only the parameters passed take effect: profile renames the profile file and creates that
// manager. The language parameter leaves the style file name alone and creates no style manager.
TEST_F(EngineSystemCommandsTest, SetDefaultPathChangesOnlyTheFilesPassed)
{
    NorvikStyleManager::resetForTesting();
    NorvikProfileManager::resetForTesting();
    const QString style = NorvikStyleManager::_STYLE_FILENAME();
    run(QStringLiteral("SetDefaultPath"), { { "profile", "myprofiles" }, { "language", "fa" } });
    EXPECT_EQ(NorvikProfileManager::_PROFILE_FILENAME(), QStringLiteral("myprofiles"));
    EXPECT_EQ(NorvikStyleManager::_STYLE_FILENAME(), style);
    EXPECT_NE(NorvikProfileManager::instance(), nullptr);
    EXPECT_EQ(NorvikStyleManager::instance(), nullptr);

    // Styles already read are read again from the new file.
    folder.writeResource(QStringLiteral("firststyles.xml"), "<s><style name='first' fontSize='11'/></s>");
    folder.writeResource(QStringLiteral("mystyles.xml"), "<s><style name='second' fontSize='12'/></s>");
    NorvikStyleManager::set_STYLE_FILENAME(QStringLiteral("firststyles.xml"));
    ASSERT_TRUE(NorvikStyleManager::getInstance().findStyle(QStringLiteral("first")));
    // The style manager already exists and has read firststyles.xml. Switching the file makes it
    // read mystyles.xml again, so "first" is gone and "second" is found. The unrecognised
    // "defaults" parameter raises no failure.
    run(QStringLiteral("SetDefaultPath"), { { "style", "mystyles.xml" }, { "defaults", "x" } });
    EXPECT_EQ(NorvikStyleManager::_STYLE_FILENAME(), QStringLiteral("mystyles.xml"));
    ASSERT_NE(NorvikStyleManager::instance(), nullptr);
    EXPECT_FALSE(NorvikStyleManager::instance()->findStyle(QStringLiteral("first")));
    EXPECT_TRUE(NorvikStyleManager::instance()->findStyle(QStringLiteral("second")));
    EXPECT_EQ(failureMessages(), 0);
    // Both managers and their file names are restored so that later tests start from the defaults.
    NorvikStyleManager::resetForTesting();
    NorvikProfileManager::resetForTesting();
    NorvikStyleManager::set_STYLE_FILENAME(NorvikStyleManager::kDefaultFileName);
    NorvikProfileManager::set_PROFILE_FILENAME(NorvikProfileManager::kDefaultFileName);
}

TEST_F(EngineSystemCommandsTest, ExitAsksFirstAndQuitsOnlyOnConfirm)
{
    QList<int> quits;
    // Quitting goes to a recording handler, so confirming does not end the test process. The
    // handler is cleared at the end.
    Application::setQuitHandler([&quits](int status) { quits.append(status); });
    run(QStringLiteral("exit"));
    auto alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    // Button 0 dismisses the question without quitting.
    QTest::mouseClick(alerts[0]->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_TRUE(quits.isEmpty());

    run(QStringLiteral("exit"));
    alerts = AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1);
    // Button 1 confirms, and the quit is requested exactly once with status 0.
    QTest::mouseClick(alerts[0]->buttonAtIndex(1), Qt::LeftButton);
    EXPECT_EQ(quits, QList<int> { 0 });
    Application::setQuitHandler(nullptr);
}

#include "EngineSystemCommandsTest.moc"
