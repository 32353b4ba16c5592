#include "platform/EnvironmentProxy.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

constexpr quint16 kDefaultProxyPort = 1080;

// The value of the lower-case variable, or else of the upper-case one.
QString variable(const char* lower, const char* upper)
{
    const QString value = qEnvironmentVariable(lower).trimmed();
    return value.isEmpty() ? qEnvironmentVariable(upper).trimmed() : value;
}

bool isLoopback(const QString& host)
{
    const QHostAddress address(host);
    if (!address.isNull())
        return address.isLoopback();
    return host == u"localhost" || host.endsWith(u".localhost") || host.startsWith(u"localhost.");
}

// A no_proxy entry without what does not change its meaning: a leading "*."
// or ".", a trailing "." and a port.
QString bareEntry(QString entry)
{
    if (entry.startsWith(u"*."))
        entry.remove(0, 2);
    while (entry.startsWith(u'.'))
        entry.remove(0, 1);
    if (entry.startsWith(u'[')) {
        const qsizetype close = entry.indexOf(u']');
        return close < 0 ? QString() : entry.mid(1, close - 1);
    }
    // One colon sets a port off a name or an IPv4 address; an IPv6 address has several.
    if (entry.count(u':') == 1)
        entry.truncate(entry.indexOf(u':'));
    while (entry.endsWith(u'.'))
        entry.chop(1);
    return entry;
}

bool matchesEntry(const QString& host, const QHostAddress& hostAddress, const QString& rawEntry)
{
    if (rawEntry == u"*")
        return true;
    if (rawEntry.contains(u'/')) {
        const auto block = QHostAddress::parseSubnet(rawEntry);
        return !hostAddress.isNull() && block.second >= 0 && hostAddress.isInSubnet(block);
    }
    const QString entry = bareEntry(rawEntry).toLower();
    if (entry.isEmpty())
        return false;
    const QHostAddress entryAddress(entry);
    if (!entryAddress.isNull())
        return !hostAddress.isNull() && hostAddress.isEqual(entryAddress);
    return host == entry || host.endsWith(u'.' + entry);
}

// The entries of a no_proxy list. As curl reads it, commas and blanks (spaces
// and tabs) both separate entries, alone or together: "a.test b.test" names
// two hosts, as "a.test, b.test" does.
QStringList noProxyEntries()
{
    static const QRegularExpression separators(QStringLiteral("[,\\t ]+"));
    return variable("no_proxy", "NO_PROXY").split(separators, Qt::SkipEmptyParts);
}

bool goesStraight(const QString& host)
{
    if (isLoopback(host))
        return true;
    const QHostAddress hostAddress(host);
    for (const QString& entry : noProxyEntries()) {
        if (matchesEntry(host, hostAddress, entry))
            return true;
    }
    return false;
}

// The proxy a variable's value names; NoProxy for one that names none the app can use.
QNetworkProxy proxyNamed(const QString& value)
{
    const QUrl url(value.contains(u"://") ? value : QStringLiteral("http://") + value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    QNetworkProxy::ProxyType type = QNetworkProxy::NoProxy;
    if (scheme == u"http")
        type = QNetworkProxy::HttpProxy;
    else if (scheme == u"socks5" || scheme == u"socks5h")
        type = QNetworkProxy::Socks5Proxy;
    if (type == QNetworkProxy::NoProxy || !url.isValid() || url.host().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(type, url.host(), quint16(url.port(kDefaultProxyPort)),
        url.userName(QUrl::FullyDecoded), url.password(QUrl::FullyDecoded));
}

} // namespace

QNetworkProxy EnvironmentProxy::forUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    QString proxy;
    if (scheme == u"http")
        proxy = variable("http_proxy", "HTTP_PROXY");
    else if (scheme == u"https")
        proxy = variable("https_proxy", "HTTPS_PROXY");
    const QString host = url.host().toLower();
    if (proxy.isEmpty() || host.isEmpty() || goesStraight(host))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return proxyNamed(proxy);
}
