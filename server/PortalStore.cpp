#include "server/PortalStore.h"

#include "foundation/SqliteStatement.h"

#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>

#include <sqlite3.h>

namespace {

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS captchas (key TEXT PRIMARY KEY, answer TEXT NOT NULL, mobileNo TEXT NOT NULL,"
    " created INTEGER NOT NULL, state INTEGER NOT NULL, token TEXT)",
    "CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, mobileNo TEXT NOT NULL, issued INTEGER NOT NULL)",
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
    for (const char* sql : kSchema)
        exec(sql);
}

void PortalStore::exec(const char* sql)
{
    if (!m_db->exec(sql))
        throw PortalStoreError(std::string("store statement failed: ") + sql);
}

void PortalStore::loadContent(const QJsonObject& content)
{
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
    const QString key = randomHex();
    SqliteStatement insert(m_db->handle(), "INSERT INTO captchas VALUES (?, ?, ?, ?, 0, NULL)");
    insert.bindText(1, key);
    insert.bindText(2, answer);
    insert.bindText(3, mobileNo.isNull() ? QStringLiteral("") : mobileNo);
    insert.bindInt64(4, now);
    if (insert.step() != SqliteStatement::Step::Done)
        throw PortalStoreError("a captcha could not be stored");
    return key;
}

std::optional<PortalStore::Captcha> PortalStore::captcha(const QString& key) const
{
    SqliteStatement select(m_db->handle(),
        "SELECT key, answer, mobileNo, created, state, token FROM captchas WHERE key = ?");
    select.bindText(1, key.isNull() ? QStringLiteral("") : key);
    if (select.step() != SqliteStatement::Step::Row)
        return std::nullopt;
    Captcha found;
    found.key = select.columnText(0);
    found.answer = select.columnText(1);
    found.mobileNo = select.columnText(2);
    found.created = select.columnInt64(3);
    found.state = CaptchaState(select.columnInt(4));
    found.token = select.columnText(5);
    return found;
}

bool PortalStore::closeCaptcha(const QString& key, CaptchaState state, const QString& token)
{
    SqliteStatement update(m_db->handle(), "UPDATE captchas SET state = ?, token = ? WHERE key = ? AND state = 0");
    update.bindInt(1, int(state));
    update.bindText(2, token);
    update.bindText(3, key);
    return update.step() == SqliteStatement::Step::Done && sqlite3_changes(m_db->handle()) == 1;
}

QString PortalStore::issueToken(const QString& mobileNo, qint64 now)
{
    const QString token = randomHex();
    SqliteStatement insert(m_db->handle(), "INSERT INTO tokens VALUES (?, ?, ?)");
    insert.bindText(1, token);
    insert.bindText(2, mobileNo.isNull() ? QStringLiteral("") : mobileNo);
    insert.bindInt64(3, now);
    if (insert.step() != SqliteStatement::Step::Done)
        throw PortalStoreError("a token could not be stored");
    return token;
}

bool PortalStore::isTokenValid(const QString& token, const QString& mobileNo, qint64 now) const
{
    if (token.isEmpty())
        return false;
    SqliteStatement select(m_db->handle(), "SELECT issued FROM tokens WHERE token = ? AND mobileNo = ?");
    select.bindText(1, token);
    select.bindText(2, mobileNo.isNull() ? QStringLiteral("") : mobileNo);
    if (select.step() != SqliteStatement::Step::Row)
        return false;
    return now - select.columnInt64(0) < kTokenLifetimeSecs;
}

std::optional<PortalStore::Bill> PortalStore::bill(const QString& billId) const
{
    SqliteStatement select(m_db->handle(),
        "SELECT billId, kind, area, period, amount, dueDate, paymentId FROM bills WHERE billId = ?");
    select.bindText(1, billId.isNull() ? QStringLiteral("") : billId);
    if (select.step() != SqliteStatement::Step::Row)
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
    while (select.step() == SqliteStatement::Step::Row)
        found.append({ select.columnText(0), select.columnText(1), select.columnText(2) });
    return found;
}
