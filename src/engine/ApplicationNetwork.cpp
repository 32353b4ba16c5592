#include "engine/ApplicationNetwork.h"

#include "platform/EnvironmentProxy.h"
#include "engine/PlainAnswerNetwork.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <mutex>
#include <utility>

namespace {

int s_cleanUpsAdded = 0;

// A stack's own factory: the environment's proxy, or else straight by way of
// the application's proxy setting (see the header).
class ApplicationProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        const QNetworkProxy proxy = EnvironmentProxy::forUrl(query.url());
        if (proxy.type() != QNetworkProxy::NoProxy)
            return { proxy };
        return { QNetworkProxy(QNetworkProxy::DefaultProxy) };
    }
};

// The process's factory, which a socket asks when its proxy is the
// application's setting: a request goes as the environment says, and a plain
// socket (a straight connection of a stack among them) goes straight. Qt
// itself answers for loopback hosts before it asks.
class ProcessProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        if (query.queryType() == QNetworkProxyQuery::UrlRequest)
            return { EnvironmentProxy::forUrl(query.url()) };
        return { QNetworkProxy(QNetworkProxy::NoProxy) };
    }
};

struct Stack {
    QNetworkAccessManager* stack = nullptr;
    bool retired = false;
};

// Every stack create() made that has not gone yet.
QList<Stack>& stacks()
{
    static QList<Stack> all;
    return all;
}

Stack* entryOf(const QNetworkAccessManager* stack)
{
    for (Stack& entry : stacks()) {
        if (entry.stack == stack)
            return &entry;
    }
    return nullptr;
}

// Run by the application object's destructor before anything else of it goes.
void deleteStacks()
{
    const QList<Stack> gone = std::exchange(stacks(), {});
    for (const Stack& entry : gone)
        delete entry.stack;
}

bool hasReplies(const QNetworkAccessManager& stack)
{
    return !stack.findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly).isEmpty();
}

// Looked at again after each reply has gone, once the reply is off the
// stack's list of children.
void deleteOnceWithoutReplies(QNetworkAccessManager* stack)
{
    const auto deleteIfEmpty = [stack] {
        if (!hasReplies(*stack))
            stack->deleteLater();
    };
    for (QNetworkReply* reply : stack->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly))
        QObject::connect(reply, &QObject::destroyed, stack, deleteIfEmpty, Qt::QueuedConnection);
    QMetaObject::invokeMethod(stack, deleteIfEmpty, Qt::QueuedConnection);
}

} // namespace

bool ApplicationNetwork::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

QNetworkAccessManager* ApplicationNetwork::create()
{
    // The routines are called once, as the application goes, and then
    // forgotten: one is added for each application that has stacks.
    static QPointer<QCoreApplication> cleanedUpBy;
    if (cleanedUpBy != QCoreApplication::instance()) {
        cleanedUpBy = QCoreApplication::instance();
        qAddPostRoutine(deleteStacks);
        ++s_cleanUpsAdded;
    }
    auto* stack = new PlainAnswerNetwork(QCoreApplication::instance());
    setUp(*stack);
    stacks().append({ stack });
    // The entry goes with its stack, however it goes.
    QObject::connect(stack, &QObject::destroyed, [stack] {
        stacks().removeIf([stack](const Stack& entry) { return entry.stack == stack; });
    });
    return stack;
}

int ApplicationNetwork::cleanUpsAdded()
{
    return s_cleanUpsAdded;
}

void ApplicationNetwork::setUp(QNetworkAccessManager& stack)
{
    // The image fetch sets its stack up on a thread of its own.
    static std::once_flag processFactorySet;
    std::call_once(processFactorySet, [] { QNetworkProxyFactory::setApplicationProxyFactory(new ProcessProxyFactory); });
    stack.setProxyFactory(new ApplicationProxyFactory);
}

// Set as a GET is made, the size reaches Qt's HTTP thread with the request;
// set as a POST is made, it does not (Qt 6.4), and the answer then queues in
// memory as fast as the server sends it. Set again as the request's socket
// starts to connect, it holds before any answer can come on a new connection
// (a POST's, which never goes on one idle for long, RequestStacks); set again
// each time the request has gone out, on a kept-alive one too.
void ApplicationNetwork::boundReadBuffer(QNetworkReply& reply)
{
    reply.setReadBufferSize(kReadBufferSize);
    const auto bound = [&reply] { reply.setReadBufferSize(kReadBufferSize); };
    QObject::connect(&reply, &QNetworkReply::socketStartedConnecting, &reply, bound);
    QObject::connect(&reply, &QNetworkReply::requestSent, &reply, bound);
}

bool ApplicationNetwork::endedAtInterimHead(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 100 && status.toInt() < 200;
}

void ApplicationNetwork::retire(QNetworkAccessManager& stack)
{
    Stack* entry = entryOf(&stack);
    if (!entry || entry->retired)
        return;
    entry->retired = true;
    deleteOnceWithoutReplies(entry->stack);
}
