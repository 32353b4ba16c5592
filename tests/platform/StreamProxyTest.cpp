// A stream goes where the app's other requests to the same address go: the
// proxy variables read as EnvironmentProxy reads them, for the source and for
// everything it opens in turn, whatever FFmpeg's own reading of the variables
// would say. Every stream here is served on the loopback; the proxy is a real
// forward proxy that relays absolute-form requests, refuses CONNECT and alone
// resolves the test's host name, or a port nothing listens on.
#include "support/LoopbackForwardProxy.h"
#include "support/LoopbackHttpServer.h"
#include "support/MediaFiles.h"
#include "support/PrivateNetwork.h"
#include "support/ProxyEnvironment.h"
#include "support/Waits.h"

#include "platform/MediaEngine.h"
#include "platform/StreamPlayer.h"
#include "platform/StreamPlayerDelegate.h"

#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

extern "C" {
#include <libavutil/aes.h>
#include <libavutil/mem.h>
}

namespace {

using Server = LoopbackHttpServer;

// A name no resolver knows but the test's proxy.
const QString kProxiedHost = QStringLiteral("stream.brindle.test");

class PlayRecorder : public StreamPlayerDelegate {
public:
    void streamPlayerOpenFailed() override { failed = true; }
    void streamPlayerReadyToPlay() override { ready = true; }
    void streamPlayerMediaPosition(quint64 ms) override { playedMs = std::max(playedMs, ms); }

    bool failed = false;
    bool ready = false;
    quint64 playedMs = 0;
};

// The distinct lines of a record, sorted, as one text.
std::string distinct(const QList<QByteArray>& lines)
{
    QList<QByteArray> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted.join('\n').toStdString();
}

// The bytes as an HLS AES-128 segment carries them: CBC, PKCS#7 padding.
QByteArray encrypted(const QByteArray& plain, const QByteArray& key, const QByteArray& iv)
{
    constexpr int kBlock = 16;
    const int padding = kBlock - int(plain.size() % kBlock);
    const QByteArray padded = plain + QByteArray(padding, char(padding));
    QByteArray out(padded.size(), Qt::Uninitialized);
    QByteArray chain = iv;
    const std::unique_ptr<AVAES, void (*)(void*)> aes(av_aes_alloc(), &av_free);
    av_aes_init(aes.get(), reinterpret_cast<const uint8_t*>(key.constData()), 128, 0);
    av_aes_crypt(aes.get(), reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(padded.constData()),
        int(padded.size() / kBlock), reinterpret_cast<uint8_t*>(chain.data()), 0);
    return out;
}

QByteArray playlist(const QByteArray& segment, const QByteArray& keyLine = {})
{
    return "#EXTM3U\n#EXT-X-TARGETDURATION:3\n" + keyLine + "#EXTINF:2.0,\n" + segment + "\n#EXT-X-ENDLIST\n";
}

// A peer on 127.0.0.1 that keeps the first bytes each connection sends and
// then drops it: a TLS client's first bytes are its handshake record.
class FirstBytesPeer {
public:
    FirstBytesPeer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_heard.append(socket->readAll());
                    socket->abort();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_server.serverPort(); }
    // Whether every connection so far began with a TLS handshake record, and there was one.
    bool heardOnlyTlsHellos() const
    {
        return !m_heard.isEmpty() && std::all_of(m_heard.begin(), m_heard.end(),
            [](const QByteArray& bytes) { return bytes.startsWith("\x16\x03"); });
    }
    // The connections that sent something.
    int connections() const { return int(m_heard.size()); }

private:
    QTcpServer m_server;
    QList<QByteArray> m_heard;
};

class StreamProxyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QByteArray tune = MediaFiles::bytes(MediaFiles::tune(2));
        server.setResponse("/clip.mp4", Server::Response::bytes(MediaFiles::bytes(MediaFiles::clip(2)), "video/mp4"));
        server.setResponse("/tune.mp3", Server::Response::bytes(tune, "audio/mpeg"));
        server.setResponse("/key", Server::Response::bytes(kKey, "application/octet-stream"));
        server.setResponse("/locked.mp3", Server::Response::bytes(encrypted(tune, kKey, kIv), "audio/mpeg"));
        server.setResponse("/segments.m3u8", Server::Response::bytes(playlist(proxied("/tune.mp3")), kPlaylistType));
        server.setResponse("/locked.m3u8", Server::Response::bytes(playlist(proxied("/locked.mp3"),
            "#EXT-X-KEY:METHOD=AES-128,URI=\"" + proxied("/key") + "\",IV=0x" + kIv.toHex() + "\n"), kPlaylistType));
        proxy.addHost(kProxiedHost, server.port());
    }
    void TearDown() override
    {
        StreamPlayer::resetForTesting();
        EXPECT_EQ(MediaEngine::liveWorkerThreads(), 0);
    }

    // The address of `path` on the host only the proxy resolves.
    QByteArray proxied(const QByteArray& path) const
    {
        return QStringLiteral("http://%1:%2").arg(kProxiedHost).arg(server.port()).toLatin1() + path;
    }

    // Whether the stream player plays `url`: it gets ready and its clock moves.
    static bool plays(const QString& url)
    {
        StreamPlayer& player = StreamPlayer::sharedPlayer();
        PlayRecorder recorder;
        player.setDelegate(&recorder);
        player.setAutoPlayAfterOpen(true);
        const bool opened = player.openMedia(url);
        EXPECT_TRUE(opened) << "the media rules took it for no stream";
        const bool ended = opened
            && QTest::qWaitFor([&] { return recorder.failed || recorder.playedMs > 0; }, kComesWithinMs);
        EXPECT_TRUE(ended) << "neither played nor failed";
        player.stop();
        player.setDelegate(nullptr);
        return recorder.ready && recorder.playedMs > 0 && !recorder.failed;
    }

    static inline const QByteArray kKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    static inline const QByteArray kIv = QByteArray::fromHex("0f0e0d0c0b0a09080706050403020100");
    static inline const QByteArray kPlaylistType = "application/vnd.apple.mpegurl";

    Server server;
    LoopbackForwardProxy proxy;
};

TEST_F(StreamProxyTest, AStreamGoesWhereTheAppsOtherRequestsGo)
{
    // Through this proxy nothing could arrive: it names a port nobody listens on.
    const QString deadProxy = Server::refusingUrl(QString());
    struct Case {
        const char* name;
        ProxyEnvironment::Values variables;
        QString url;
        QList<QByteArray> relayed;
    };
    const Case cases[] = {
        { "HTTP_PROXY alone names the proxy", { { "HTTP_PROXY", proxy.url() } }, QString::fromLatin1(proxied("/clip.mp4")),
            { "GET " + proxied("/clip.mp4") + " HTTP/1.1" } },
        { "loopback goes straight", { { "http_proxy", deadProxy } }, server.url(QStringLiteral("/clip.mp4")), {} },
        { "localhost goes straight", { { "http_proxy", deadProxy } },
            QStringLiteral("http://localhost:%1/clip.mp4").arg(server.port()), {} },
        { "a playlist straight, its segments through the proxy", { { "HTTP_PROXY", proxy.url() } },
            server.url(QStringLiteral("/segments.m3u8")), { "GET " + proxied("/tune.mp3") + " HTTP/1.1" } },
        { "an encrypted segment and its key through the proxy", { { "HTTP_PROXY", proxy.url() } },
            server.url(QStringLiteral("/locked.m3u8")),
            { "GET " + proxied("/key") + " HTTP/1.1", "GET " + proxied("/locked.mp3") + " HTTP/1.1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype relayedBefore = proxy.relayed().size();
        const ProxyEnvironment environment(c.variables);
        EXPECT_TRUE(plays(c.url));
        EXPECT_EQ(distinct(proxy.relayed().mid(relayedBefore)), distinct(c.relayed));
    }
    EXPECT_EQ(distinct(proxy.refused()), "");
}

// The variable writes a user and a password as a URL does, percent-encoded;
// the proxy gets them decoded, whatever characters they hold.
TEST_F(StreamProxyTest, AProxyGetsTheUserAndPasswordTheVariableNames)
{
    proxy.askForCredentials();
    const ProxyEnvironment environment(
        { { "HTTP_PROXY", QStringLiteral("http://us%40er:50%25%2Foff%20@127.0.0.1:%1").arg(proxy.port()) } });
    EXPECT_TRUE(plays(QString::fromLatin1(proxied("/clip.mp4"))));
    EXPECT_EQ(distinct(proxy.credentials()), "Basic " + QByteArray("us@er:50%/off ").toBase64().toStdString());
    EXPECT_EQ(distinct(proxy.relayed()), "GET " + proxied("/clip.mp4").toStdString() + " HTTP/1.1");
}

// An address of this machine other than loopback, which the proxy does not
// resolve and a straight connection reaches.
TEST_F(StreamProxyTest, AnotherAddressOfThisMachineGoesAsTheVariablesSay)
{
    const QString address = ProxyEnvironment::otherAddressOfThisMachine();
    if (address.isEmpty())
        return PrivateNetwork::runThisTestThere();
    Server elsewhere(Server::Threading::CallerThread, address);
    elsewhere.setResponse("/clip.mp4", Server::Response::bytes(MediaFiles::bytes(MediaFiles::clip(2)), "video/mp4"));
    struct Case {
        const char* name;
        ProxyEnvironment::Values variables;
        bool plays;
    };
    const Case cases[] = {
        { "NO_PROXY names the address", { { "http_proxy", proxy.url() }, { "NO_PROXY", address } }, true },
        { "no_proxy names a block around it", { { "http_proxy", proxy.url() }, { "no_proxy", address + "/32" } }, true },
        // FFmpeg's http speaks to HTTP proxies alone; the stream must not go
        // around the SOCKS proxy the user named.
        { "a SOCKS proxy", { { "http_proxy", QStringLiteral("socks5://127.0.0.1:%1").arg(proxy.port()) } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int requestsBefore = elsewhere.requestCount();
        const ProxyEnvironment environment(c.variables);
        EXPECT_EQ(plays(elsewhere.url(QStringLiteral("/clip.mp4"))), c.plays);
        EXPECT_EQ(elsewhere.requestCount() > requestsBefore, c.plays);
    }
    EXPECT_EQ(distinct(proxy.relayed()), "");
    EXPECT_EQ(distinct(proxy.refused()), "");
}

// The app checks every TLS peer against the system's authorities, which no
// peer of a test can satisfy: what shows the way a TLS stream goes is where
// its handshake arrives, at the peer itself or at the proxy as a CONNECT.
TEST_F(StreamProxyTest, ATlsStreamGoesWhereTheAppsOtherRequestsGo)
{
    const QString deadProxy = Server::refusingUrl(QString());
    FirstBytesPeer peer;
    struct Case {
        const char* name;
        ProxyEnvironment::Values variables;
        QString url;
        bool reachesThePeer;
        QList<QByteArray> refused;
    };
    const Case cases[] = {
        { "https on loopback goes straight", { { "http_proxy", deadProxy }, { "https_proxy", deadProxy } },
            QStringLiteral("https://127.0.0.1:%1/clip.mp4").arg(peer.port()), true, {} },
        { "rtmps goes straight", { { "http_proxy", deadProxy }, { "https_proxy", deadProxy } },
            QStringLiteral("rtmps://127.0.0.1:%1/live/clip").arg(peer.port()), true, {} },
        { "HTTPS_PROXY alone names the proxy", { { "HTTPS_PROXY", proxy.url() } },
            QStringLiteral("https://%1:%2/clip.mp4").arg(kProxiedHost).arg(peer.port()), false,
            { QStringLiteral("CONNECT %1:%2 HTTP/1.1").arg(kProxiedHost).arg(peer.port()).toLatin1() } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int connectionsBefore = peer.connections();
        const QList<QByteArray> refusedBefore = proxy.refused();
        const ProxyEnvironment environment(c.variables);
        MediaEngine engine(MediaStreams::AudioAndVideo);
        QSignalSpy failed(&engine, &MediaEngine::openFailed);
        ASSERT_TRUE(engine.open(c.url));
        ASSERT_TRUE(QTest::qWaitFor([&] { return failed.size() > 0; }, kComesWithinMs));
        EXPECT_EQ(peer.connections() > connectionsBefore, c.reachesThePeer);
        EXPECT_EQ(distinct(proxy.refused().mid(refusedBefore.size())), distinct(c.refused));
    }
    EXPECT_TRUE(peer.heardOnlyTlsHellos());
    EXPECT_EQ(distinct(proxy.relayed()), "");
}

} // namespace
