#include "engine/ApplicationNetwork.h"

#include "engine/PlainAnswerNetwork.h"

#include <QCoreApplication>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QPointer>

#include <utility>

namespace {

// Every connection by way of the application's proxy setting (see the header).
class ApplicationProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery&) override
    {
        return { QNetworkProxy(QNetworkProxy::DefaultProxy) };
    }
};

QList<QPointer<QNetworkAccessManager>>& stacks()
{
    static QList<QPointer<QNetworkAccessManager>> all;
    return all;
}

// Run by the application object's destructor before anything else of it goes.
void deleteStacks()
{
    const QList<QPointer<QNetworkAccessManager>> gone = std::exchange(stacks(), {});
    for (const QPointer<QNetworkAccessManager>& stack : gone)
        delete stack.data();
}

} // namespace

QNetworkAccessManager* ApplicationNetwork::create()
{
    // The routines are called once and then forgotten: one is added for
    // each application that has stacks.
    if (stacks().isEmpty())
        qAddPostRoutine(deleteStacks);
    auto* stack = new PlainAnswerNetwork(QCoreApplication::instance());
    setUp(*stack);
    stacks().append(stack);
    return stack;
}

void ApplicationNetwork::setUp(QNetworkAccessManager& stack)
{
    stack.setProxyFactory(new ApplicationProxyFactory);
}
