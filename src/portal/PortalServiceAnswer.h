// What one answer of the portal's web service says, read from its text
// alone: the markers the portal's clients test for, in the order they test
// them, and the texts that go with them (the server's error message, the
// captcha picture and key, the token). Reading has no effect of its own, so
// the clients' reaction to an answer is a function of the answer's bytes.
//
// The two clients read the first markers alike and differ after the captcha
// picture: the token-per-number client ends with the "CheckCaptcha" answer
// and counts anything else as an unknown failure; the captcha-in-call client
// reads its check answer ("ns1:CheckCaptchaResponseResponse") and counts
// anything else as the call's result.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class PortalServiceAnswer {
public:
    enum class Flavour { TokenPerNumber, CaptchaInCall };

    enum class Kind {
        NoAnswer,        // no text at all
        Invalid,         // exactly "invalid"
        Empty,           // the empty text
        TokenNeeded,     // the call was refused for want of a token
        Success,         // the call's result
        ServerError,     // an error message of the server's
        Captcha,         // a captcha picture and its key
        UnknownFailure,  // none of the markers
        Token,           // a check-captcha answer with the token
        WrongCode,       // a check-captcha answer without a token
    };

    static inline const QString kTokenNeededMarker = QStringLiteral("<ErrorMessage>نیاز به ارسال توکن می باشد.");
    static inline const QString kSuccessMarker = QStringLiteral("<ErrorMessage />");
    static inline const QString kErrorMarker = QStringLiteral("<ErrorMessage>");
    static inline const QString kCaptchaMarker = QStringLiteral("<GetCaptchaResult>");
    static inline const QString kCheckAnswerMarker = QStringLiteral("<CheckCaptchaResponse");
    static inline const QString kCheckInCallMarker = QStringLiteral("<ns1:CheckCaptchaResponseResponse");
    static inline const QString kTokenMarker = QStringLiteral("<CheckCaptchaResult>");

    // The answer as the request sender hands it over (a null text: none).
    static PortalServiceAnswer read(const QString& answer, Flavour flavour);
    // The same for the raw bytes of an answer, decoded as the sender decodes
    // them (bytes that are not UTF-8 read as the text "null").
    static PortalServiceAnswer readBytes(const QByteArray& bytes, Flavour flavour);

    Kind kind() const { return m_kind; }
    // ServerError: the text of the error element, its entities decoded.
    const QString& message() const { return m_message; }
    // Captcha: the picture (Base64 of a PNG) and the captcha's key.
    const QString& picture() const { return m_picture; }
    const QString& captchaKey() const { return m_captchaKey; }
    // Token: the access token.
    const QString& token() const { return m_token; }
    // An answer to a captcha check (right or wrong, or refused by the server).
    bool isCaptchaCheck() const { return m_isCaptchaCheck; }
    // The answer carries a token: it is never handed to the service.
    bool carriesToken() const { return m_carriesToken; }

    // The text between the first `open` and the next `close` after it; a null
    // text when either is missing.
    static QString between(QStringView text, QStringView open, QStringView close);

private:
    void readMarkers(const QString& answer, Flavour flavour);
    void readCheckAnswer(const QString& answer);

    Kind m_kind = Kind::NoAnswer;
    QString m_message;
    QString m_picture;
    QString m_captchaKey;
    QString m_token;
    bool m_isCaptchaCheck = false;
    bool m_carriesToken = false;
};
