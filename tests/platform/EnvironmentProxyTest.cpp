// Which proxy the environment's variables name for each request.
#include "support/ProxyEnvironment.h"

#include "platform/EnvironmentProxy.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

struct ProxyCase {
    const char* name;
    ProxyEnvironment::Values variables;
    const char* url;
    QNetworkProxy::ProxyType type;
    const char* host = "";
    quint16 port = 0;
};

TEST(EnvironmentProxyTest, ReadsTheVariablesAsCommandLineClientsDo)
{
    using P = QNetworkProxy;
    const QString proxy = QStringLiteral("http://relay.example:3128");
    const ProxyCase cases[] = {
        { "no variables", {}, "http://portal.example/x", P::NoProxy },
        { "http_proxy for http", { { "http_proxy", proxy } }, "http://portal.example/x", P::HttpProxy, "relay.example", 3128 },
        { "HTTP_PROXY alone", { { "HTTP_PROXY", proxy } }, "http://portal.example/x", P::HttpProxy, "relay.example", 3128 },
        { "the lower-case name wins", { { "http_proxy", proxy }, { "HTTP_PROXY", "http://other:1" } }, "http://portal.example/x",
            P::HttpProxy, "relay.example", 3128 },
        { "http_proxy is not for https", { { "http_proxy", proxy } }, "https://portal.example/x", P::NoProxy },
        { "https_proxy for https", { { "https_proxy", proxy } }, "https://portal.example/x", P::HttpProxy, "relay.example", 3128 },
        { "no scheme, no port", { { "http_proxy", "relay.example" } }, "http://portal.example/", P::HttpProxy, "relay.example", 1080 },
        { "a socks5 proxy", { { "http_proxy", "socks5://relay.example:9050" } }, "http://portal.example/", P::Socks5Proxy,
            "relay.example", 9050 },
        { "a proxy it cannot speak to", { { "http_proxy", "https://relay.example:443" } }, "http://portal.example/", P::NoProxy },
        { "loopback address", { { "http_proxy", proxy } }, "http://127.0.0.1:8734/x", P::NoProxy },
        { "another loopback address", { { "http_proxy", proxy } }, "http://127.4.5.6/x", P::NoProxy },
        { "IPv6 loopback", { { "http_proxy", proxy } }, "http://[::1]:80/x", P::NoProxy },
        { "localhost", { { "http_proxy", proxy } }, "http://localhost:80/x", P::NoProxy },
        { "no_proxy names the host", { { "http_proxy", proxy }, { "no_proxy", "other.example, portal.example" } },
            "http://portal.example/x", P::NoProxy },
        { "NO_PROXY names the host", { { "http_proxy", proxy }, { "NO_PROXY", "portal.example" } }, "http://portal.example/x",
            P::NoProxy },
        { "no_proxy names a parent domain", { { "http_proxy", proxy }, { "no_proxy", ".example" } }, "http://portal.example/x",
            P::NoProxy },
        { "a name's tail is no domain of it", { { "http_proxy", proxy }, { "no_proxy", "tal.example" } },
            "http://portal.example/x", P::HttpProxy, "relay.example", 3128 },
        { "no_proxy with a port", { { "http_proxy", proxy }, { "no_proxy", "portal.example:8080" } },
            "http://portal.example:8080/x", P::NoProxy },
        { "no_proxy names the address", { { "http_proxy", proxy }, { "no_proxy", "192.0.2.7" } }, "http://192.0.2.7:81/x",
            P::NoProxy },
        { "no_proxy names an address block", { { "http_proxy", proxy }, { "no_proxy", "192.0.2.0/24" } },
            "http://192.0.2.7/x", P::NoProxy },
        { "outside the block", { { "http_proxy", proxy }, { "no_proxy", "192.0.2.0/24" } }, "http://198.51.100.1/x",
            P::HttpProxy, "relay.example", 3128 },
        { "no_proxy is everything", { { "http_proxy", proxy }, { "no_proxy", "*" } }, "http://portal.example/x", P::NoProxy },
        // Blanks separate entries as commas do, alone or beside them.
        { "no_proxy separated by a space", { { "http_proxy", proxy }, { "no_proxy", "other.example portal.example" } },
            "http://portal.example/x", P::NoProxy },
        { "no_proxy separated by a tab", { { "http_proxy", proxy }, { "no_proxy", "other.example\tportal.example" } },
            "http://portal.example/x", P::NoProxy },
        { "no_proxy with blanks around commas", { { "http_proxy", proxy }, { "no_proxy", " other.example ,  ,portal.example " } },
            "http://portal.example/x", P::NoProxy },
        { "a blank-separated list that names other hosts", { { "http_proxy", proxy }, { "no_proxy", "other.example tal.example" } },
            "http://portal.example/x", P::HttpProxy, "relay.example", 3128 },
        { "a block and a name separated by a space", { { "http_proxy", proxy }, { "no_proxy", "other.example 192.0.2.0/24" } },
            "http://192.0.2.7/x", P::NoProxy },
    };
    for (const ProxyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ProxyEnvironment environment(c.variables);
        const QNetworkProxy chosen = EnvironmentProxy::forUrl(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(chosen.type(), c.type);
        if (c.type != P::NoProxy) {
            EXPECT_EQ(chosen.hostName(), QString::fromLatin1(c.host));
            EXPECT_EQ(chosen.port(), c.port);
        }
    }
}

} // namespace
