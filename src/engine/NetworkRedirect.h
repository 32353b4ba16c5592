#pragma once
// Where a reply's redirect leads: the one rule by which every request of the
// app (the sender's, a download's, the picture fetch's) follows a redirect.
//
// The network stack is told to follow none itself (requestTo), so that a
// redirect is decided at its head: one that is followed ends there, its body
// never read, and the request goes on to the new place at once. Left to the
// stack, a redirect's body would be read into the reply's bounded buffer
// (ApplicationNetwork::boundReadBuffer) before the stack moved on, and a body
// longer than the buffer would hold the request until its time-out.
//
// A 301, 302, 303, 307 or 308 that names a place to go (Location) is a
// redirect. It is followed to an http or https address, never from https
// down to http, never to another host for a request that stays on its host,
// and at most kMaxRedirects times in a row; any other such redirect is
// refused, and the request ends. Every other status is the reply's own
// answer, a 3xx that names no place to go included.

#include <QString>
#include <QUrl>

class QNetworkReply;
class QNetworkRequest;

class NetworkRedirect {
public:
    static constexpr int kMaxRedirects = 20;

    enum class Verdict {
        NotARedirect,  // the reply's own answer
        Follow,        // the request goes on to target()
        Refuse,        // the request ends without an answer
    };
    enum class Hosts { Any, Same };

    // A request for `url` that leaves its redirects to the app and fails
    // after `timeoutMs` without data.
    static QNetworkRequest requestTo(const QUrl& url, int timeoutMs);
    // The redirect of a reply whose head has come, after `followed` redirects
    // of the same request.
    static NetworkRedirect of(const QNetworkReply& reply, int followed, Hosts hosts);

    Verdict verdict() const { return m_verdict; }
    // The place a followed redirect leads to, resolved against the reply's address.
    const QUrl& target() const { return m_target; }
    // A 307 and a 308 repeat the request as it was, a POST with its body;
    // every other redirect asks the new place with a GET, as the platform's
    // URL loading does.
    bool repeatsTheRequest() const { return m_repeatsTheRequest; }
    // Why a redirect is refused, for the log (in English, as the network
    // stack's own words are).
    const QString& refusal() const { return m_refusal; }

private:
    static NetworkRedirect refused(const QString& why);

    Verdict m_verdict = Verdict::NotARedirect;
    QUrl m_target;
    bool m_repeatsTheRequest = false;
    QString m_refusal;
};
