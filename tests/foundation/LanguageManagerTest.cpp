// The language table: lookups by "@" key through a real "L.bin" made by the
// generator, the current language, and files that are missing or cut short.
#include "foundation/LanguageManager.h"
#include "gen/JsonSource.h"
#include "gen/LanguageTableGenerator.h"
#include "platform/PlatformPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

LanguageTableSource twoLanguages()
{
    LanguageTableSource table;
    table.languages = { { QStringLiteral("فا^رسی"), true }, { QStringLiteral("English"), false } };
    table.keys = {
        { QStringLiteral("@zebra"), { QStringLiteral("گورخر"), QStringLiteral("Zebra") } },
        { QStringLiteral("@hello"), { QStringLiteral("سلام"), QStringLiteral("Hello") } },
        { QStringLiteral("@SHOUT"), { QStringLiteral("فریاد"), QStringLiteral("Shout") } },
        { QStringLiteral("@ca^ret"), { QStringLiteral("ه^ویج"), QStringLiteral("car^rot") } },
        { QStringLiteral("@apple"), { QStringLiteral("سیب"), QStringLiteral("Apple") } },
        { QStringLiteral("@Élan"), { QStringLiteral("شور"), QStringLiteral("Elan") } },
    };
    return table;
}

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_resources.isValid());
        PlatformPaths::instance().setResourcesDir(m_resources.path());
        LanguageManager::resetForTesting();
    }
    void TearDown() override
    {
        LanguageManager::resetForTesting();
        PlatformPaths::instance().reset();
    }

    void install(const QByteArray& bytes)
    {
        QFile file(m_resources.filePath(QStringLiteral("L.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static LanguageManager& manager() { return *LanguageManager::getInstance(); }

    QTemporaryDir m_resources;
};

TEST_F(LanguageManagerTest, FindsKeysWhateverTheirCaseAndSurroundingBlanks)
{
    install(buildLanguageTable(twoLanguages()));
    const struct {
        const char* asked;
        const char* answer;
    } cases[] = {
        { "@hello", "سلام" },
        { "@HELLO", "سلام" },
        { " @Hello ", "سلام" },
        { "@shout", "فریاد" },   // written in capitals in the file
        { "@apple", "سیب" },     // first in order
        { "@zebra", "گورخر" },   // last in order
        { "@caret", "هویج" },    // "^" gone from key and value
        { "@élan", "شور" },      // lower case beyond ASCII, as the file's capital becomes
        { "@ÉLAN", "شور" },      // capitals beyond ASCII
        { "\t@hello\n", "سلام" },
        { "@hello\u00a0", "سلام" }, // a no-break space is a blank too
        { "@Missing ", "@missing" },
        { "@MISSINGÉ", "@missingé" },
        { "hello", "hello" },    // without its "@" it is another key
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager().getKeyValue(QString::fromUtf8(c.asked)), QString::fromUtf8(c.answer)) << c.asked;
}

TEST_F(LanguageManagerTest, ReadsTheLanguageList)
{
    install(buildLanguageTable(twoLanguages()));
    ASSERT_TRUE(manager().getLanguages().has_value());
    ASSERT_EQ(manager().getLanguages()->size(), 2);
    EXPECT_EQ(manager().findLang(0)->title(), QStringLiteral("فارسی"));
    EXPECT_TRUE(manager().findLang(0)->isRightToLeft());
    EXPECT_EQ(manager().findLang(0)->languageIndex(), 0);
    EXPECT_EQ(manager().findLang(1)->title(), QStringLiteral("English"));
    EXPECT_FALSE(manager().findLang(1)->isRightToLeft());
    EXPECT_EQ(manager().findLang(1)->id_(), -1);
    EXPECT_EQ(manager().findLang(2), nullptr);
    EXPECT_EQ(manager().findLang(5), nullptr);
    EXPECT_EQ(manager().findLang(-1), nullptr);
}

TEST_F(LanguageManagerTest, ChoosingALanguageStoresTheCurrentItemAndChangesEveryLookup)
{
    install(buildLanguageTable(twoLanguages()));
    std::shared_ptr<LanguageItem> first = manager().getFirst();
    EXPECT_EQ(first->id_(), -1);
    EXPECT_EQ(first->languageIndex(), 0);
    EXPECT_TRUE(manager().langIsRightToleft());

    // What the "LanguageSet" command does for index 1.
    const std::shared_ptr<LanguageItem> english = manager().findLang(1);
    first->setLanguageIndex(1);
    first->setIsRightToLeft(english->isRightToLeft());
    first->setTitle(english->title());
    manager().update(first);

    const std::shared_ptr<LanguageItem> current = manager().getFirst();
    EXPECT_EQ(current, first);
    EXPECT_EQ(current->id_(), 1);
    EXPECT_FALSE(manager().langIsRightToleft());
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@hello")), QStringLiteral("Hello"));
    EXPECT_FALSE(manager().isDirty());

    // An index beyond the list: stored, but every key reads empty.
    current->setLanguageIndex(7);
    manager().update(current);
    EXPECT_EQ(manager().getFirst()->id_(), 1);
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@hello")), QStringLiteral(""));
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@hello"), -1), QStringLiteral(""));
}

TEST_F(LanguageManagerTest, WithoutATableEveryKeyReadsEmpty)
{
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@hello")), QStringLiteral(""));
    EXPECT_FALSE(manager().getKeyValue(QStringLiteral("@hello")).isNull());
    EXPECT_FALSE(manager().getLanguages().has_value());
    EXPECT_FALSE(manager().getKeys().has_value());
    EXPECT_TRUE(manager().langIsRightToleft());
}

TEST_F(LanguageManagerTest, AFileCutAnywhereLoadsNothing)
{
    const QByteArray whole = buildLanguageTable(twoLanguages());
    // Inside the language count, a title, a direction byte, the key count, a key, a value, the last byte.
    const qsizetype cuts[] = { 0, 2, 6, 4 + 4 + 2 * 6, 4 + 4 + 2 * 6 + 1, whole.size() / 2, whole.size() - 1 };
    for (qsizetype cut : cuts) {
        LanguageManager::resetForTesting();
        install(whole.left(cut));
        EXPECT_FALSE(manager().getLanguages().has_value()) << cut;
        EXPECT_FALSE(manager().getKeys().has_value()) << cut;
        EXPECT_EQ(manager().getKeyValue(QStringLiteral("@apple")), QStringLiteral("")) << cut;
        EXPECT_EQ(manager().getKeyValue(QStringLiteral("@zebra")), QStringLiteral("")) << cut;
    }
}

TEST_F(LanguageManagerTest, AHugeCountInASmallFileLoadsNothing)
{
    QByteArray bytes = buildLanguageTable(twoLanguages());
    bytes.replace(0, 4, QByteArray("\xff\xff\xff\x7f", 4));
    install(bytes);
    EXPECT_FALSE(manager().getLanguages().has_value());
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@hello")), QStringLiteral(""));
}

TEST_F(LanguageManagerTest, TheTableIsReadOncePerProcess)
{
    install(buildLanguageTable(twoLanguages()));
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@hello")), QStringLiteral("سلام"));
    // A later table of other texts in the same place is not read again.
    LanguageTableSource other = twoLanguages();
    other.keys[1].values = { QStringLiteral("درود"), QStringLiteral("Hi") };
    install(buildLanguageTable(other));
    manager().loadOptionsFromFile();
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@hello")), QStringLiteral("سلام"));
}

TEST_F(LanguageManagerTest, TheGeneratedSampleTableHoldsEverySourceKey)
{
    PlatformPaths::instance().setResourcesDir(QStringLiteral(BRINDLE_SAMPLE_DIR));
    const QJsonObject source = readJsonSource(QStringLiteral(BRINDLE_DATA_DIR "/language.json")).object();
    const QJsonObject keys = source.value("keys").toObject();
    ASSERT_FALSE(keys.isEmpty());
    ASSERT_EQ(manager().getKeys()->size(), keys.size());
    ASSERT_EQ(manager().getLanguages()->size(), 2);
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const QJsonArray texts = it.value().toArray();
        EXPECT_EQ(manager().getKeyValue(it.key(), 0), texts[0].toString()) << it.key().toStdString();
        EXPECT_EQ(manager().getKeyValue(it.key(), 1), texts[1].toString()) << it.key().toStdString();
    }
}

TEST(LanguageTableGeneratorTest, RefusesMalformedSources)
{
    LanguageTableSource noAt = twoLanguages();
    noAt.keys.append({ QStringLiteral("plain"), { QStringLiteral("a"), QStringLiteral("b") } });
    EXPECT_THROW(buildLanguageTable(noAt), std::runtime_error);

    LanguageTableSource shortValues = twoLanguages();
    shortValues.keys.append({ QStringLiteral("@one"), { QStringLiteral("a") } });
    EXPECT_THROW(buildLanguageTable(shortValues), std::runtime_error);

    LanguageTableSource twice = twoLanguages();
    twice.keys.append({ QStringLiteral("@Hello"), { QStringLiteral("a"), QStringLiteral("b") } });
    EXPECT_THROW(buildLanguageTable(twice), std::runtime_error);
}

} // namespace

// Lookups go through an index only for a table in strict order; a table out of
// order answers exactly what its binary search finds, misses included.
TEST_F(LanguageManagerTest, ATableOutOfOrderAnswersAsItsSearchFindsIt)
{
    install(buildLanguageTable(twoLanguages()));
    auto key = [](const char* name, const char* value) {
        return LanguageKey(QString::fromUtf8(name), { QString::fromUtf8(value), QString::fromUtf8(value) });
    };
    manager().setKeys(QList<LanguageKey> { key("@c", "جیم"), key("@a", "الف"), key("@b", "ب") });
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@a")), QStringLiteral("الف"));
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@b")), QStringLiteral("ب"));
    // The search goes right of "@a" and never meets "@c".
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@c")), QStringLiteral("@c"));

    manager().setKeys(QList<LanguageKey> { key("@a", "الف"), key("@b", "ب"), key("@c", "جیم") });
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@c")), QStringLiteral("جیم"));
    EXPECT_EQ(manager().getKeyValue(QStringLiteral(" @B ")), QStringLiteral("ب"));
    EXPECT_EQ(manager().getKeyValue(QStringLiteral("@d")), QStringLiteral("@d"));
}

// A text is looked up trimmed and lower-case, so a key given in another form is
// never found, by the index or the search, even when the text is spelt as it is.
TEST_F(LanguageManagerTest, AKeyGivenInCapitalsIsNeverFound)
{
    install(buildLanguageTable(twoLanguages()));
    auto key = [](const char* name, const char* value) {
        return LanguageKey(QString::fromUtf8(name), { QString::fromUtf8(value), QString::fromUtf8(value) });
    };
    // In strict order (the index) and out of it (the search).
    for (const QList<LanguageKey>& keys : { QList<LanguageKey> { key("@A", "الف"), key("@b", "ب") },
             QList<LanguageKey> { key("@b", "ب"), key("@A", "الف") } }) {
        manager().setKeys(keys);
        EXPECT_EQ(manager().getKeyValue(QStringLiteral("@A")), QStringLiteral("@a"));
        EXPECT_EQ(manager().getKeyValue(QStringLiteral("@a")), QStringLiteral("@a"));
        EXPECT_EQ(manager().getKeyValue(QStringLiteral("@b")), QStringLiteral("ب"));
    }
}
