// The store survives a process killed in the middle of a save: a child saves
// tables in a loop and is killed with SIGKILL at random moments, 20 times;
// after each kill every save it reported done is in the store, the save it
// was making is either whole or absent, and the store passes its integrity
// check. Only the store's own operations write; the check reads the file
// directly.
#include "programs/StoreWriterPayload.h"

#include "gen/PortalDbGenerator.h"
#include "support/Waits.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>

namespace {

constexpr int kKills = 20;

class StoreFile {
public:
    explicit StoreFile(const QString& path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~StoreFile() { sqlite3_close(m_db); }

    bool isOpen() const { return m_db != nullptr; }

    QString integrity() const { return rows("PRAGMA integrity_check", {}).value(0); }

    // Each value stored under the name, as text.
    QStringList values(const QString& name) const { return rows("SELECT value FROM tobrinTable WHERE name = ?", name); }

private:
    QStringList rows(const char* sql, const QString& name) const
    {
        QStringList texts;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            return { QStringLiteral("prepare failed: ") + QString::fromUtf8(sqlite3_errmsg(m_db)) };
        const QByteArray bound = name.toUtf8();
        if (!name.isNull())
            sqlite3_bind_text(statement, 1, bound.constData(), int(bound.size()), SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            texts.append(QString::fromLatin1(bytes, sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        return texts;
    }

    sqlite3* m_db = nullptr;
};

// The numbers of the "saved N" lines.
QList<int> reportedSaves(const QByteArray& output)
{
    QList<int> numbers;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("saved "))
            numbers.append(line.mid(6).toInt());
    }
    return numbers;
}

QString payloadText(int n)
{
    return QString::fromLatin1(StoreWriterPayload::of(n));
}

} // namespace

TEST(StoreCrashSafetyTest, EverySaveReportedBeforeAKillIsKept)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString store = folder.filePath(QStringLiteral("portalDB.sqlite"));
    generatePortalDb(store);

    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "random seed " << seed);
    QRandomGenerator random(seed);

    int lastReported = -1;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(testing::Message() << "kill " << kill);
        QProcess child;
        child.start(QStringLiteral(BRINDLE_STORE_WRITER_PATH), { store, QString::number(lastReported + 1) });
        ASSERT_TRUE(child.waitForStarted(kComesWithinMs));
        // Let it get under way (a few saves, reported or not yet), then kill
        // it at a random moment of whatever it is doing.
        const int savesFirst = random.bounded(1, 4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return child.bytesAvailable() > 0 || child.state() != QProcess::Running; }, kComesWithinMs));
        QByteArray output = child.readAllStandardOutput();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            output += child.readAllStandardOutput();
            return reportedSaves(output).size() >= savesFirst || child.state() != QProcess::Running;
        }, kComesWithinMs));
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().constData();
        QTest::qWait(random.bounded(0, 25));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(kComesWithinMs));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
        output += child.readAllStandardOutput();

        const QList<int> reported = reportedSaves(output);
        ASSERT_FALSE(reported.isEmpty());
        lastReported = reported.last();

        StoreFile file(store);
        ASSERT_TRUE(file.isOpen());
        EXPECT_EQ(file.integrity(), QStringLiteral("ok"));
        for (int n = 0; n <= lastReported; ++n)
            ASSERT_EQ(file.values(StoreWriterPayload::tableName(n)), QStringList { payloadText(n) }) << "save " << n;
        // The save under way at the kill is whole or not there at all.
        const QStringList unreported = file.values(StoreWriterPayload::tableName(lastReported + 1));
        EXPECT_TRUE(unreported.isEmpty() || unreported == QStringList { payloadText(lastReported + 1) });
        const QStringList current = file.values(StoreWriterPayload::kCurrentTable);
        EXPECT_TRUE(current == QStringList { payloadText(lastReported) } || current == QStringList { payloadText(lastReported + 1) })
            << "current holds " << current.size() << " rows";
    }
}
