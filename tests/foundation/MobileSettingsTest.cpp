// The options record: "s1.bin" read field by field, files cut short at
// several fields, the settings rows, the debug number, and groups from the
// store replacing the file's.
#include "StoreTestFolder.h"

#include "foundation/DatabaseHelper.h"
#include "foundation/MobileSettings.h"
#include "gen/SettingsBinGenerator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// This is a source for buildSettingsBin that covers every field. Each '^' in a text is gone after
// reading, as the expectations show: "profile^test" reads "profiletest". Groups, theme and menu
// are nested blocks.
QJsonObject fullOptions()
{
    return QJsonDocument::fromJson(R"({
        "defURL": "http://^portal.example/Systems/^List.aspx",
        "calandarId": 2, "showChat": true, "DoDebug": false, "programType": 1, "defaultModule": 1001,
        "groups": [ {"id": 1, "title": "خدمات الکترونیک"}, {"id": 5, "title": "گردشگری"} ],
        "oldTheme": true,
        "theme": { "name": "سبز", "textColor": "#112233", "listBackColor": "#FFFFFF", "textFont": "BYekan" },
        "menu": { "old": true, "sectionA": { "title": "منو", "type": 4, "columnCount": 2,
                  "ghamariDateColor": "#445566" } },
        "marqueeNewsUrl": "http://^news.example/m",
        "hasMem": true, "memDescription": "عضو شوید", "memNumber": "3000123",
        "hasSms": true, "smsMessage": "عضویت", "smsNumber": "30007650001234", "smsPort": 7,
        "helpText": "راهنما", "buildDate": "1393/^07/15",
        "rotationMode": 2, "progressBar": 0, "pinchZoomImage": 1, "showUpdateNotification": true,
        "profileFileName": "profile^test", "styleFileName": "style^test",
        "defaultDownloadURL": "http://^dl.example/", "useProxy": true, "splashDelayTime": 3,
        "widgetModuleId": 12, "widgetTextFileName": "wt^.bin", "widgetBitmapFileName": "wb^.png"
    })").object();
}

// Looks up a field's start in the offsets buildSettingsBin reports. An unknown name fails the test
// and returns 0, so the case still runs.
qsizetype offsetOf(const FieldOffsets& offsets, const char* field)
{
    for (const auto& [name, offset] : offsets) {
        if (name == QLatin1String(field))
            return offset;
    }
    ADD_FAILURE() << "no field " << field;
    return 0;
}

class MobileSettingsTest : public ::testing::Test {
protected:
    // Each test gets its own folder for "s1.bin" and for the shipped and working stores that
    // getInstance reads.
    StoreTestFolder folder;
};

} // namespace

TEST_F(MobileSettingsTest, NewRecordDefaults)
{
    // init gives a record with defaults but leaves the shared instance null. licenseKey and
    // helpText are empty, mobileNo and smsNumber are null, and menu and theme are absent.
    const auto record = MobileSettings::init();
    EXPECT_EQ(record->defaultModule(), 1000000);
    EXPECT_EQ(record->programType(), 0);
    EXPECT_EQ(record->licenseKey(), QStringLiteral(""));
    EXPECT_FALSE(record->licenseKey().isNull());
    EXPECT_TRUE(record->mobileNo().isNull());
    EXPECT_TRUE(record->smsNumber().isNull());
    EXPECT_FALSE(record->helpText().isNull());
    EXPECT_FALSE(record->defaultMenu().has_value());
    EXPECT_FALSE(record->defaultTheme().has_value());
    EXPECT_EQ(MobileSettings::instance(), nullptr);
}

TEST_F(MobileSettingsTest, FullFileIsReadFieldByField)
{
    MobileSettings record;
    // readOptionsFrom fills the given record straight from bytes, with no file or store.
    DatabaseHelper().readOptionsFrom(buildSettingsBin(fullOptions()), record);

    EXPECT_EQ(record.defURL(), QStringLiteral("http://portal.example/Systems/List.aspx"));
    EXPECT_EQ(record.calandarId(), 2);
    EXPECT_TRUE(record.showChat());
    EXPECT_FALSE(record.DoDebug());
    EXPECT_EQ(record.programType(), 1);
    EXPECT_EQ(record.defaultModule(), 1001);
    ASSERT_TRUE(record.groupItems().has_value());
    ASSERT_EQ(record.groupItems()->size(), 2);
    EXPECT_EQ(record.groupItems()->at(1)._Title(), QStringLiteral("گردشگری"));
    EXPECT_EQ(GroupItem::getCount(), 2);
    // Groups 1 and 5 were read, so the update entry is one above the highest id: 6.
    EXPECT_EQ(GroupItem::_UpdateId(), 6);
    ASSERT_TRUE(record.defaultTheme().has_value());
    EXPECT_EQ(record.defaultTheme()->name(), QStringLiteral("سبز"));
    // Colours gain an alpha: the theme's "#FFFFFF" becomes 0x22FFFFFF, and the menu's "#445566"
    // becomes 0xFF445566.
    EXPECT_EQ(record.defaultTheme()->_ListBackColor(), 0x22FFFFFFu);
    ASSERT_TRUE(record.defaultMenu().has_value());
    EXPECT_EQ(record.defaultMenu()->_MenuType(), 4);
    EXPECT_EQ(record.defaultMenu()->_GhamariDateColor(), 0xFF445566u);
    EXPECT_EQ(record.marqueeNewsUrl(), QStringLiteral("http://news.example/m"));
    EXPECT_TRUE(record.hasMem());
    EXPECT_EQ(record.memDescription(), QStringLiteral("عضو شوید"));
    EXPECT_EQ(record.memNumber(), QStringLiteral("3000123"));
    EXPECT_TRUE(record.hasSms());
    EXPECT_EQ(record.smsMessage(), QStringLiteral("عضویت"));
    EXPECT_EQ(MobileSettings::SMS_MESSAGE(), QStringLiteral("عضویت"));
    EXPECT_EQ(record.smsNumber(), QStringLiteral("30007650001234"));
    // smsServerNum answers the same number as smsNumber.
    EXPECT_EQ(record.smsServerNum(), QStringLiteral("30007650001234"));
    EXPECT_EQ(record.smsPort(), 7);
    EXPECT_EQ(record.helpText(), QStringLiteral("راهنما"));
    EXPECT_EQ(record.buildDate(), QStringLiteral("1393/07/15"));
    EXPECT_EQ(record.rotationMode(), 2);
    EXPECT_EQ(record.showProgressBar(), 1);  // whatever the file says
    EXPECT_EQ(record.pinchZoomImage(), 1);
    EXPECT_TRUE(record.showUpdateNotification());
    EXPECT_EQ(record.profileFileName(), QStringLiteral("profiletest"));
    EXPECT_EQ(record.styleFileName(), QStringLiteral("styletest"));
    EXPECT_EQ(record.defaultDownloadURL(), QStringLiteral("http://dl.example/"));
    EXPECT_TRUE(record.useProxy());
    EXPECT_EQ(record.splashDelayTime(), 3);
    EXPECT_EQ(record.widgetModuleId(), 12);
    EXPECT_EQ(record.widgetTextFileName(), QStringLiteral("wt.bin"));
    EXPECT_EQ(record.widgetBitmapFileName(), QStringLiteral("wb.png"));
}

TEST_F(MobileSettingsTest, CalendarIdIsTakenOnlyWhileTheRecordHasNone)
{
    MobileSettings record;
    // A calendar id already set (5) is not replaced by the file's 2.
    record.setCalandarId(5);
    DatabaseHelper().readOptionsFrom(buildSettingsBin(fullOptions()), record);
    EXPECT_EQ(record.calandarId(), 5);
}

TEST_F(MobileSettingsTest, ShortFileKeepsWhatWasReadBeforeTheEnd)
{
    FieldOffsets offsets;
    // The generator fills offsets with each field's starting byte, so each case can cut the file
    // relative to a named field.
    const QByteArray file = buildSettingsBin(fullOptions(), &offsets);
    // Each file ends `delta` bytes after the start of a field (a negative
    // delta cuts inside the field before it).
    struct Case {
        const char* field;
        int delta;
        void (*check)(const MobileSettings&);
    };
    const Case cases[] = {
        { "programType", 2,
          [](const MobileSettings& r) {
              EXPECT_TRUE(r.showChat());
              // Two bytes into programType the int fails. It and every later field keep their
              // defaults, while showChat, read earlier, stays true.
              EXPECT_EQ(r.programType(), 0);
              EXPECT_EQ(r.defaultModule(), 1000000);
              EXPECT_FALSE(r.groupItems().has_value());
          } },
        { "theme", -2,  // inside the second group's id
          [](const MobileSettings& r) {
              EXPECT_EQ(r.defaultModule(), 1001);
              // Losing the second group leaves groupItems unset, though the static count already
              // holds the first group.
              EXPECT_FALSE(r.groupItems().has_value());
              EXPECT_FALSE(r.defaultTheme().has_value());
              EXPECT_EQ(GroupItem::getCount(), 1);  // the groups read before the end stay
              EXPECT_EQ(GroupItem::_UpdateId(), 2);  // with update and exit above them
              EXPECT_EQ(GroupItem::_ExitId(), 3);
          } },
        { "marqueeNewsUrl", -2,  // inside the menu's last colour
          [](const MobileSettings& r) {
              // The menu block swallows the end; the loading stops at the
              // membership flag.
              ASSERT_TRUE(r.defaultMenu().has_value());
              EXPECT_EQ(r.defaultMenu()->_MenuTitle(), QStringLiteral("منو"));
              EXPECT_EQ(r.defaultMenu()->_GhamariDateColor(), 0xFF445566u);
              EXPECT_EQ(r.defaultMenu()->_DateTimeColors(), 0u);
              // A cut text reads empty; the first fixed-size field past the end then stops the
              // loading.
              EXPECT_EQ(r.marqueeNewsUrl(), QStringLiteral(""));
              EXPECT_FALSE(r.hasMem());
          } },
        { "memDescription", 6,
          [](const MobileSettings& r) {
              EXPECT_TRUE(r.hasMem());
              // Six bytes in are the count and one unit, so memDescription reads empty and
              // memNumber reads empty too. The SMS flag then fails, so smsMessage stays null.
              EXPECT_EQ(r.memDescription(), QStringLiteral(""));
              EXPECT_EQ(r.memNumber(), QStringLiteral(""));
              EXPECT_FALSE(r.hasSms());
              EXPECT_TRUE(r.smsMessage().isNull());
          } },
        { "progressBar", 2,
          [](const MobileSettings& r) {
              EXPECT_EQ(r.rotationMode(), 2);
              // Cut inside progressBar: rotationMode was read, and the progress bar stays 0.
              EXPECT_EQ(r.showProgressBar(), 0);
          } },
        { "widgetBitmapFileName", 6,
          [](const MobileSettings& r) {
              EXPECT_EQ(r.widgetTextFileName(), QStringLiteral("wt.bin"));
              // Six bytes into the bitmap name are its count and one unit of its three, so it
              // reads empty while the text name before it was read in full.
              EXPECT_EQ(r.widgetBitmapFileName(), QStringLiteral(""));
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.delta));
        // GroupItem's count and ids are static, so they are reset before each case.
        GroupItem::reset();
        MobileSettings record;
        DatabaseHelper().readOptionsFrom(file.left(offsetOf(offsets, c.field) + c.delta), record);
        // defURL comes before every cut, so each case keeps it.
        EXPECT_EQ(record.defURL(), QStringLiteral("http://portal.example/Systems/List.aspx"));
        c.check(record);
    }
}

TEST_F(MobileSettingsTest, MissingFileLeavesDefaults)
{
    // With no "s1.bin" and no rows, getInstance gives defaults and the same object on each call.
    MobileSettings& record = MobileSettings::getInstance();
    EXPECT_EQ(record.defURL(), QStringLiteral(""));
    EXPECT_EQ(record.defaultModule(), 1000000);
    EXPECT_FALSE(record.activate());
    EXPECT_TRUE(record.mobileNo().isNull());
    EXPECT_EQ(&MobileSettings::getInstance(), &record);
}

TEST_F(MobileSettingsTest, SettingsRowsSignTheUserUpAndTheLastRowWins)
{
    folder.writeResource("s1.bin", buildSettingsBin(fullOptions()));
    // Both rows are activated, and the record keeps the second row's number.
    ASSERT_TRUE(folder.execOnWorkingStore("INSERT INTO settings VALUES ('09121111111', 1);"
                                          "INSERT INTO settings VALUES ('09122222222', 1);"));
    MobileSettings& record = MobileSettings::getInstance();
    EXPECT_TRUE(record.activate());
    EXPECT_EQ(record.mobileNo(), QStringLiteral("09122222222"));
    // smsNumber still comes from the file, not the rows.
    EXPECT_EQ(record.smsNumber(), QStringLiteral("30007650001234"));
}

TEST_F(MobileSettingsTest, DebugFlagUsesTheConfiguredTestNumber)
{
    QJsonObject options = fullOptions();
    options["DoDebug"] = true;
    folder.writeResource("s1.bin", buildSettingsBin(options));
    ASSERT_TRUE(folder.execOnWorkingStore("INSERT INTO settings VALUES ('09121111111', 1);"));
    EXPECT_EQ(MobileSettings::debugMobileNo(), MobileSettings::kDefaultDebugMobileNo);
    // DoDebug is true, so the record takes this number, set before getInstance, instead of the
    // row's.
    MobileSettings::setDebugMobileNo(QStringLiteral("09350000000"));
    MobileSettings& record = MobileSettings::getInstance();
    EXPECT_TRUE(record.activate());
    EXPECT_EQ(record.mobileNo(), QStringLiteral("09350000000"));
}

TEST_F(MobileSettingsTest, StoredGroupsReplaceTheFilesAndMoveTheFixedEntries)
{
    folder.writeResource("s1.bin", buildSettingsBin(fullOptions()));
    // Store groups 30 and 2 replace the file's 1 and 5. The blob x'0102' is kept as raw bytes.
    ASSERT_TRUE(folder.execOnWorkingStore("INSERT INTO groups VALUES (30, 'شهرداری', x'0102');"
                                          "INSERT INTO groups VALUES (2, 'ورزش', NULL);"));
    MobileSettings& record = MobileSettings::getInstance();
    ASSERT_TRUE(record.groupItems().has_value());
    ASSERT_EQ(record.groupItems()->size(), 2);
    EXPECT_EQ(GroupItem::getCount(), 2);
    EXPECT_EQ(GroupItem::getAtPosition(0)._Title(), QStringLiteral("شهرداری"));
    EXPECT_EQ(GroupItem::getAtPosition(0)._Base64Icon(), QByteArray("\x01\x02", 2));
    // 30 is the highest id, so update is 31 and exit 32; group 30 also stays at position 0.
    EXPECT_EQ(GroupItem::_UpdateId(), 31);
    EXPECT_EQ(GroupItem::_ExitId(), 32);
}

TEST_F(MobileSettingsTest, StoredGroupsWithoutRoomForTheFixedEntriesAreLeftOut)
{
    folder.writeResource("s1.bin", buildSettingsBin(fullOptions()));
    // 2147483646 and 2147483647 leave no room in int for ids one and two above them. Only group 7
    // stays, giving update 8 and exit 9.
    ASSERT_TRUE(folder.execOnWorkingStore("INSERT INTO groups VALUES (2147483646, 'الف', NULL);"
                                          "INSERT INTO groups VALUES (7, 'ب', NULL);"
                                          "INSERT INTO groups VALUES (2147483647, 'ج', NULL);"));
    MobileSettings& record = MobileSettings::getInstance();
    ASSERT_TRUE(record.groupItems().has_value());
    ASSERT_EQ(record.groupItems()->size(), 1);
    EXPECT_EQ(GroupItem::getAtPosition(0)._GroupId(), 7);
    EXPECT_EQ(GroupItem::_UpdateId(), 8);
    EXPECT_EQ(GroupItem::_ExitId(), 9);
}

TEST_F(MobileSettingsTest, TheWorkingStoreIsMadeBeforeTheRecordIsFilled)
{
    // The shipped store holds a number and a group that only a record filled
    // from the working copy (made from it) can see.
    folder.writeResource("s1.bin", buildSettingsBin(fullOptions()));
    sqlite3* shipped = nullptr;
    // The rows go straight into the shipped store while no working store exists yet.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder.shippedStore()).constData(), &shipped), SQLITE_OK);
    const int written = sqlite3_exec(shipped, "INSERT INTO settings (mobileNo, activate) VALUES ('09121112233', 1);"
                                              "INSERT INTO groups VALUES (7, 'ب', NULL);",
        nullptr, nullptr, nullptr);
    sqlite3_close(shipped);
    ASSERT_EQ(written, SQLITE_OK);
    ASSERT_FALSE(QFile::exists(folder.workingStore()));

    // getInstance makes the working store from the shipped one before filling the record, so the
    // rows written above are seen.
    MobileSettings& record = MobileSettings::getInstance();
    EXPECT_TRUE(QFile::exists(folder.workingStore()));
    EXPECT_TRUE(record.activate());
    EXPECT_EQ(record.mobileNo(), QStringLiteral("09121112233"));
    ASSERT_TRUE(record.groupItems().has_value());
    ASSERT_EQ(record.groupItems()->size(), 1);
    EXPECT_EQ(GroupItem::getAtPosition(0)._GroupId(), 7);
}
