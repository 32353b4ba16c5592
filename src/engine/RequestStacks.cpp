#include "engine/RequestStacks.h"

#include "engine/ApplicationNetwork.h"
#include "engine/OnceSentBody.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>
#include <utility>

namespace {

// Whether the reply ended after a final head: the connection then holds
// nothing of another answer, whether the body came whole or the app cut it.
bool endedAfterFinalHead(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200;
}

} // namespace

QNetworkReply* RequestStacks::get(const QNetworkRequest& request)
{
    QNetworkAccessManager& stack = idleStack();
    QNetworkReply* reply = stack.get(request);
    lend(stack, *reply);
    return reply;
}

QNetworkReply* RequestStacks::post(const QNetworkRequest& request, const QByteArray& body)
{
    QNetworkAccessManager& stack = idleStack();
    auto* once = new OnceSentBody(body);
    QNetworkReply* reply = stack.post(request, once);
    once->setParent(reply);
    lend(stack, *reply);
    return reply;
}

QNetworkAccessManager& RequestStacks::idleStack()
{
    while (!m_idle.isEmpty()) {
        if (QNetworkAccessManager* stack = m_idle.takeLast())
            return *stack;
    }
    QNetworkAccessManager* stack = ApplicationNetwork::create();
    if (!m_cookies)
        m_cookies = new QNetworkCookieJar;
    stack->setCookieJar(m_cookies);
    // The jar lives with the application, not with the stack it was given to.
    m_cookies->setParent(QCoreApplication::instance());
    return *stack;
}

// Decided once, at the reply's end as the app sees it (before whoever made
// the request hears of it, so that a request made from that end never takes
// this stack unless it is free), or, for a reply deleted unfinished, as it
// goes.
void RequestStacks::lend(QNetworkAccessManager& stack, QNetworkReply& reply)
{
    auto decided = std::make_shared<bool>(false);
    QPointer<QNetworkAccessManager> lent(&stack);
    QObject::connect(&reply, &QNetworkReply::finished, &stack, [this, lent, &reply, decided] {
        if (std::exchange(*decided, true))
            return;
        takeBack(lent, endedAfterFinalHead(reply));
    });
    QObject::connect(&reply, &QObject::destroyed, &stack, [this, lent, decided] {
        if (!std::exchange(*decided, true))
            takeBack(lent, false);
    });
}

void RequestStacks::takeBack(QNetworkAccessManager* stack, bool reusable)
{
    if (!stack)
        return;
    m_idle.removeAll(nullptr);
    if (!reusable || m_idle.size() >= kStacksKept) {
        ApplicationNetwork::retire(*stack);
        return;
    }
    m_idle.append(stack);
}
