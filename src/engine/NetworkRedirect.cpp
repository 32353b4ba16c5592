#include "engine/NetworkRedirect.h"

#include "engine/ApplicationNetwork.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

QNetworkRequest NetworkRedirect::requestTo(const QUrl& url, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

NetworkRedirect NetworkRedirect::of(const QNetworkReply& reply, int followed, Hosts hosts)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!isRedirectStatus(status) || location.isEmpty())
        return {};
    if (followed >= kMaxRedirects)
        return refused(QStringLiteral("Too many redirects."));
    const QUrl from = reply.url();
    // Read again from its text, as an address the app was given is read.
    const QString next = from.resolved(location).toString(QUrl::FullyEncoded);
    const QUrl target(next, QUrl::TolerantMode);
    const bool leavesHost = hosts == Hosts::Same && target.host().compare(from.host(), Qt::CaseInsensitive) != 0;
    const bool losesTls = from.scheme() == u"https" && target.scheme() != u"https";
    if (!ApplicationNetwork::isWebAddress(target) || leavesHost || losesTls)
        return refused(QStringLiteral("A redirect to a place that is not followed: ") + next);
    NetworkRedirect redirect;
    redirect.m_verdict = Verdict::Follow;
    redirect.m_target = target;
    redirect.m_repeatsTheRequest = status == 307 || status == 308;
    return redirect;
}

NetworkRedirect NetworkRedirect::refused(const QString& why)
{
    NetworkRedirect redirect;
    redirect.m_verdict = Verdict::Refuse;
    redirect.m_refusal = why;
    return redirect;
}
