#include "server/PortalStore.h"

#include "foundation/SqliteStatement.h"

#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <string>

#include <sqlite3.h>

namespace {

// The version of the tables below; captchas and tokens kept by another
// version are dropped at start (they are short-lived anyway).
constexpr int kStateVersion = 1;

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS captchas (key TEXT PRIMARY KEY, answer TEXT NOT NULL, mobileNo TEXT NOT NULL,"
    " created INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS captchasByAge ON captchas (created)",
    "CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, mobileNo TEXT NOT NULL, issued INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS tokensByAge ON tokens (issued)",
    "CREATE TABLE IF NOT EXISTS bills (billId TEXT PRIMARY KEY, kind TEXT, area TEXT, period TEXT,"
    " amount INTEGER, dueDate TEXT, paymentId TEXT)",
    "CREATE TABLE IF NOT EXISTS events (weekday INTEGER, time TEXT, title TEXT, place TEXT)",
};

} // namespace

PortalStore::PortalStore(const QString& path)
{
    // SQLite takes an empty file for an empty database.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw PortalStoreError("cannot create the store file " + path.toStdString());
    }
    m_db = std::make_unique<SqliteConnection>(path);
    if (!m_db->isOpen())
        throw PortalStoreError("cannot open the store file " + path.toStdString());
    sqlite3_busy_timeout(m_db->handle(), kStartBusyTimeoutMs);
    if (stateVersion() != kStateVersion) {
        exec("DROP TABLE IF EXISTS captchas");
        exec("DROP TABLE IF EXISTS tokens");
    }
    for (const char* sql : kSchema)
        exec(sql);
    exec(("PRAGMA user_version = " + std::to_string(kStateVersion)).c_str());
    sqlite3_busy_timeout(m_db->handle(), 0);
}

int PortalStore::stateVersion() const
{
    SqliteStatement version(m_db->handle(), "PRAGMA user_version");
    return hasRow(version) ? version.columnInt(0) : 0;
}

void PortalStore::exec(const char* sql)
{
    if (!m_db->exec(sql))
        throw PortalStoreError(std::string("store statement failed: ") + sql);
}

void PortalStore::run(SqliteStatement& statement, const char* what)
{
    if (statement.step() != SqliteStatement::Step::Done)
        throw PortalStoreError(what);
}

bool PortalStore::hasRow(SqliteStatement& statement)
{
    switch (statement.step()) {
    case SqliteStatement::Step::Row:
        return true;
    case SqliteStatement::Step::Done:
        return false;
    case SqliteStatement::Step::Error:
        break;
    }
    throw PortalStoreError("the store could not be read");
}

void PortalStore::loadContent(const QJsonObject& content)
{
    sqlite3_busy_timeout(m_db->handle(), kStartBusyTimeoutMs);
    const auto stopWaiting = qScopeGuard([this] { sqlite3_busy_timeout(m_db->handle(), 0); });
    exec("BEGIN IMMEDIATE");
    exec("DELETE FROM bills");
    exec("DELETE FROM events");
    SqliteStatement bill(m_db->handle(), "INSERT INTO bills VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const auto& value : content.value(QStringLiteral("bills")).toArray()) {
        const QJsonObject b = value.toObject();
        bill.bindText(1, b.value(QStringLiteral("billId")).toString());
        bill.bindText(2, b.value(QStringLiteral("kind")).toString());
        bill.bindText(3, b.value(QStringLiteral("area")).toString());
        bill.bindText(4, b.value(QStringLiteral("period")).toString());
        bill.bindInt64(5, qint64(b.value(QStringLiteral("amount")).toDouble()));
        bill.bindText(6, b.value(QStringLiteral("dueDate")).toString());
        bill.bindText(7, b.value(QStringLiteral("paymentId")).toString());
        if (bill.step() != SqliteStatement::Step::Done) {
            m_db->rollback();
            throw PortalStoreError("a bill of the content file could not be stored");
        }
        bill.reset();
    }
    SqliteStatement event(m_db->handle(), "INSERT INTO events VALUES (?, ?, ?, ?)");
    for (const auto& value : content.value(QStringLiteral("events")).toArray()) {
        const QJsonObject e = value.toObject();
        event.bindInt(1, e.value(QStringLiteral("weekday")).toInt());
        event.bindText(2, e.value(QStringLiteral("time")).toString());
        event.bindText(3, e.value(QStringLiteral("title")).toString());
        event.bindText(4, e.value(QStringLiteral("place")).toString());
        if (event.step() != SqliteStatement::Step::Done) {
            m_db->rollback();
            throw PortalStoreError("an event of the content file could not be stored");
        }
        event.reset();
    }
    exec("COMMIT");
}

QString PortalStore::randomHex()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString text;
    for (quint32 word : words)
        text += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return text;
}

QString PortalStore::addCaptcha(const QString& answer, const QString& mobileNo, qint64 now)
{
    SqliteStatement expired(m_db->handle(), "DELETE FROM captchas WHERE created <= ?");
    expired.bindInt64(1, now - kCaptchaLifetimeSecs);
    run(expired, "expired captchas could not be removed");
    const QString key = randomHex();
    SqliteStatement insert(m_db->handle(), "INSERT INTO captchas VALUES (?, ?, ?, ?)");
    insert.bindText(1, key);
    insert.bindText(2, answer);
    insert.bindText(3, mobileNo.isNull() ? QStringLiteral("") : mobileNo);
    insert.bindInt64(4, now);
    run(insert, "a captcha could not be stored");
    return key;
}

std::optional<PortalStore::Captcha> PortalStore::captcha(const QString& key) const
{
    SqliteStatement select(m_db->handle(), "SELECT key, answer, mobileNo, created FROM captchas WHERE key = ?");
    select.bindText(1, key.isNull() ? QStringLiteral("") : key);
    if (!hasRow(select))
        return std::nullopt;
    Captcha found;
    found.key = select.columnText(0);
    found.answer = select.columnText(1);
    found.mobileNo = select.columnText(2);
    found.created = select.columnInt64(3);
    return found;
}

bool PortalStore::takeCaptcha(const QString& key)
{
    SqliteStatement remove(m_db->handle(), "DELETE FROM captchas WHERE key = ?");
    remove.bindText(1, key.isNull() ? QStringLiteral("") : key);
    run(remove, "an answered captcha could not be removed");
    return sqlite3_changes(m_db->handle()) == 1;
}

QString PortalStore::issueToken(const QString& mobileNo, qint64 now)
{
    SqliteStatement expired(m_db->handle(), "DELETE FROM tokens WHERE issued <= ?");
    expired.bindInt64(1, now - kTokenLifetimeSecs);
    run(expired, "expired tokens could not be removed");
    const QString token = randomHex();
    SqliteStatement insert(m_db->handle(), "INSERT INTO tokens VALUES (?, ?, ?)");
    insert.bindText(1, token);
    insert.bindText(2, mobileNo.isNull() ? QStringLiteral("") : mobileNo);
    insert.bindInt64(3, now);
    run(insert, "a token could not be stored");
    return token;
}

bool PortalStore::isTokenValid(const QString& token, const QString& mobileNo, qint64 now) const
{
    if (token.isEmpty())
        return false;
    SqliteStatement select(m_db->handle(), "SELECT issued FROM tokens WHERE token = ? AND mobileNo = ?");
    select.bindText(1, token);
    select.bindText(2, mobileNo.isNull() ? QStringLiteral("") : mobileNo);
    if (!hasRow(select))
        return false;
    return now - select.columnInt64(0) < kTokenLifetimeSecs;
}

std::optional<PortalStore::Bill> PortalStore::bill(const QString& billId) const
{
    SqliteStatement select(m_db->handle(),
        "SELECT billId, kind, area, period, amount, dueDate, paymentId FROM bills WHERE billId = ?");
    select.bindText(1, billId.isNull() ? QStringLiteral("") : billId);
    if (!hasRow(select))
        return std::nullopt;
    Bill found;
    found.billId = select.columnText(0);
    found.kind = select.columnText(1);
    found.area = select.columnText(2);
    found.period = select.columnText(3);
    found.amount = select.columnInt64(4);
    found.dueDate = select.columnText(5);
    found.paymentId = select.columnText(6);
    return found;
}

QList<PortalStore::CityEvent> PortalStore::events(int weekday) const
{
    SqliteStatement select(m_db->handle(),
        "SELECT time, title, place FROM events WHERE weekday = ? OR weekday = 0 ORDER BY time, rowid");
    select.bindInt(1, weekday);
    QList<CityEvent> found;
    while (hasRow(select))
        found.append({ select.columnText(0), select.columnText(1), select.columnText(2) });
    return found;
}
