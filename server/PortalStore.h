// The sample portal server's state, in one SQLite file: the captchas it has
// handed out and not yet seen answered, the access tokens it has issued, and
// the sample city's content (bills, the week's events) that its methods answer
// from. The content tables are filled again from the content file at every
// start; captchas and tokens outlive a restart until they expire. A captcha
// goes once it is answered, right or wrong; expired captchas and tokens go as
// new ones are added, so the file keeps what the last lifetimes brought.
//
// The connection stays open for the life of the server; every statement binds
// its values, so nothing a client sends becomes SQL. Another connection that
// holds the file (a reader, a backup) is waited for kStartBusyTimeoutMs while
// the store opens and loads the content; once the server serves, it is never
// waited for, since the wait would hold every connection of the server. A
// statement that fails then, or fails for another reason (a full disk),
// raises PortalStoreError.
#pragma once

#include "foundation/SqliteConnection.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class PortalStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PortalStore {
public:
    // How long a captcha may be answered, and how long a token is honoured.
    static constexpr qint64 kCaptchaLifetimeSecs = 5 * 60;
    static constexpr qint64 kTokenLifetimeSecs = 24 * 60 * 60;
    static constexpr int kStartBusyTimeoutMs = 250;

    struct Captcha {
        QString key;
        QString answer;
        QString mobileNo;   // empty for a captcha of the second protocol
        qint64 created = 0;
    };

    struct Bill {
        QString billId;
        QString kind;
        QString area;
        QString period;
        qint64 amount = 0;
        QString dueDate;
        QString paymentId;
    };

    struct CityEvent {
        QString time;
        QString title;
        QString place;
    };

    // Opens (creating when missing) the store file. Raises PortalStoreError
    // when the file cannot be opened or its tables made.
    explicit PortalStore(const QString& path);

    // Replaces the content tables with the content file's "bills" and "events".
    void loadContent(const QJsonObject& content);

    // A new captcha; its key. Captchas older than their lifetime go first.
    QString addCaptcha(const QString& answer, const QString& mobileNo, qint64 now);
    // The captcha of that key while it is unanswered.
    std::optional<Captcha> captcha(const QString& key) const;
    // Removes a captcha that is being answered; false when it was already gone
    // (answered by a call in between, or expired).
    bool takeCaptcha(const QString& key);

    // A new token for the number; tokens older than their lifetime go first.
    QString issueToken(const QString& mobileNo, qint64 now);
    // Whether the token was issued to that number and has not expired.
    bool isTokenValid(const QString& token, const QString& mobileNo, qint64 now) const;

    std::optional<Bill> bill(const QString& billId) const;
    // The events of a weekday (1 = Monday ... 7 = Sunday) and those of every day, by time.
    QList<CityEvent> events(int weekday) const;

    // 32 hexadecimal digits from the system's secure random source.
    static QString randomHex();

private:
    void exec(const char* sql);
    // The version of the tables the file was written with (0 when new).
    int stateVersion() const;
    // Runs a statement that returns no rows; raises PortalStoreError with
    // `what` when it fails.
    static void run(SqliteStatement& statement, const char* what);
    // Whether the statement gave a row; raises PortalStoreError when it failed.
    static bool hasRow(SqliteStatement& statement);

    std::unique_ptr<SqliteConnection> m_db;
};
