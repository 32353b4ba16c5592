#pragma once
// The proxy variables of the environment, as a test sets them: every one of
// http_proxy, https_proxy, no_proxy (either case) that the test does not name
// is unset, and all of them come back as they were when it ends.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QString>
#include <QTcpServer>

#include <utility>

class ProxyEnvironment {
public:
    using Values = QList<std::pair<const char*, QString>>;

    explicit ProxyEnvironment(const Values& values)
    {
        for (const char* name : kNames) {
            if (qEnvironmentVariableIsSet(name))
                m_saved.insert(name, qgetenv(name));
            qunsetenv(name);
        }
        for (const auto& [name, value] : values)
            qputenv(name, value.toUtf8());
    }
    ~ProxyEnvironment()
    {
        for (const char* name : kNames) {
            if (m_saved.contains(name))
                qputenv(name, m_saved.value(name));
            else
                qunsetenv(name);
        }
    }
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

    // An address of this machine that is not loopback and can be listened
    // on ("192.0.2.7"); empty when it has none.
    static QString otherAddressOfThisMachine()
    {
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback() || address.isLinkLocal())
                continue;
            QTcpServer probe;
            if (probe.listen(address, 0))
                return address.toString();
        }
        return {};
    }

private:
    static constexpr const char* kNames[] = { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY" };
    QHash<QByteArray, QByteArray> m_saved;
};
