// The sample portal server's state, in one SQLite file: the captchas it has
// handed out (each answerable once), the access tokens it has issued, and the
// sample city's content (bills, the week's events) that its methods answer
// from. The content tables are filled again from the content file at every
// start; captchas and tokens outlive a restart until they expire.
//
// The connection stays open for the life of the server; every statement binds
// its values, so nothing a client sends becomes SQL.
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
    static constexpr qint64 kCaptchaLifetimeSecs = 10 * 60;
    static constexpr qint64 kTokenLifetimeSecs = 24 * 60 * 60;

    enum class CaptchaState { Open = 0, Solved = 1, Spent = 2 };

    struct Captcha {
        QString key;
        QString answer;
        QString mobileNo;   // empty for a captcha of the second protocol
        qint64 created = 0;
        CaptchaState state = CaptchaState::Open;
        QString token;      // the token it was solved for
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

    // A new open captcha; its key.
    QString addCaptcha(const QString& answer, const QString& mobileNo, qint64 now);
    std::optional<Captcha> captcha(const QString& key) const;
    // Closes an open captcha for good; false when it was not open (a replay).
    bool closeCaptcha(const QString& key, CaptchaState state, const QString& token = QString());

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

    std::unique_ptr<SqliteConnection> m_db;
};
