// The portal's SOAP web service: the captcha handshake that hands a caller
// an access token, and the sample city's methods behind it. It speaks the two
// protocols the portal's clients speak, each at an endpoint of its own:
//
//   TokenPerNumber  "GetCaptcha" (for a mobile number) and "CheckCaptcha"
//                   are methods of their own; a correct code gives a token
//                   for that number, and every other call must carry the
//                   number ("MobileNo") and a valid token ("licenceKey").
//   CaptchaInCall   "GetCaptcha" gives a picture; the call itself carries the
//                   captcha pair ("CaptchaKey", "CaptchaVal"). A correct code
//                   is answered with a token, and the call sent again with
//                   the token in place of the code is served; a valid
//                   "licenceKey" is honoured as well.
//
// A call without a valid token gets the token-needed error. A captcha can be
// answered once: a wrong code spends it, and a replayed, expired or unknown
// key is refused. A mobile number longer than a phone number's gets no
// captcha. Other methods than POST and texts that are not SOAP calls are
// refused at the HTTP level; a call the store cannot serve just then (the
// file held by another program, a full disk) gets a server fault, status 500.
#pragma once

#include "server/SampleCityMethods.h"

#include <QByteArray>
#include <QString>

class PortalStore;
class QHttpServerRequest;
class QHttpServerResponse;
class SoapRequest;

class PortalWebService {
public:
    enum class Protocol { TokenPerNumber, CaptchaInCall };

    // The digits of the longest phone number (E.164).
    static constexpr qsizetype kMaxMobileNoLength = 15;
    static inline const QString kTokenNeeded = QStringLiteral("نیاز به ارسال توکن می باشد.");
    static inline const QString kWrongCode = QStringLiteral("کد امنیتی وارد شده درست نیست.");
    static inline const QString kCaptchaGone = QStringLiteral("این کد امنیتی دیگر پذیرفته نمی‌شود. کد تازه‌ای بگیرید.");
    static inline const QString kWrongNumber = QStringLiteral("شماره همراه درست نیست.");
    static constexpr int kCodeDigits = 5;

    PortalWebService(PortalStore& store, Protocol protocol);

    QHttpServerResponse answer(const QHttpServerRequest& request);

private:
    // The answer to a SOAP call; raises PortalStoreError when the store fails.
    QHttpServerResponse answerCall(const SoapRequest& call);
    QString getCaptcha(const SoapRequest& call);
    QString checkCaptcha(const SoapRequest& call);
    QString cityMethod(const SoapRequest& call);
    // For CaptchaInCall: the check of the call's captcha pair, or a null text
    // when the pair carries a token that lets the call through.
    QString captchaInCall(const SoapRequest& call);
    // Takes the captcha of `key` asked for by that number (empty for
    // CaptchaInCall), which goes whether `code` is right or wrong: a null text
    // when the code is its answer, otherwise why it is refused.
    QString refusalOfCode(const QString& key, const QString& mobileNo, const QString& code);
    bool isExpired(const PortalStore::Captcha& captcha) const;

    static QString result(const QString& method, const QString& content);
    static QString refusal(const QString& method, const QString& message);

    PortalStore& m_store;
    Protocol m_protocol;
    SampleCityMethods m_city;
};
