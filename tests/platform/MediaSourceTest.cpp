// What the media rules let FFmpeg open: http, https, rtmp and rtmps streams,
// and files of the resources and Downloads folders only, however they are named.
#include "platform/MediaSource.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class MediaSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformPaths::instance().setResourcesDir(root.filePath(QStringLiteral("res")));
        PlatformPaths::instance().setDocumentsDir(root.filePath(QStringLiteral("docs")));
        QDir().mkpath(root.filePath(QStringLiteral("res")));
        QDir().mkpath(root.filePath(QStringLiteral("docs/Downloads")));
        write(QStringLiteral("res/tune.mp3"));
        write(QStringLiteral("docs/Downloads/saved.mp3"));
        write(QStringLiteral("docs/elsewhere.mp3"));
        write(QStringLiteral("outside.mp3"));
        QFile::link(root.filePath(QStringLiteral("outside.mp3")), root.filePath(QStringLiteral("res/link.mp3")));
    }
    void TearDown() override { PlatformPaths::instance().reset(); }

    void write(const QString& relative)
    {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID3");
    }
    QByteArray fileUrl(const QString& relative) const
    {
        return "file:" + QFile::encodeName(QFileInfo(root.filePath(relative)).canonicalFilePath());
    }

    QTemporaryDir root;
};

TEST_F(MediaSourceTest, NetworkStreamsOverTheFourProtocols)
{
    for (const char* url : { "http://127.0.0.1:8080/clip.mp4", "https://tv.example/live/index.m3u8",
             "rtmp://tv.example/live/stream", "RTMPS://tv.example/live/stream" }) {
        const auto source = MediaSource::resolve(QString::fromUtf8(url));
        ASSERT_TRUE(source) << url;
        EXPECT_EQ(source->kind(), MediaSource::Kind::Network) << url;
        EXPECT_EQ(source->url(), QByteArray(url)) << "handed on exactly as given";
        const QByteArray whitelist(source->protocolWhitelist());
        EXPECT_TRUE(whitelist.contains("https")) << whitelist.constData();
        EXPECT_FALSE(whitelist.split(',').contains("file")) << "a playlist cannot reach the disk";
    }
}

TEST_F(MediaSourceTest, FilesOfTheTwoFoldersByEveryKindOfName)
{
    const QString tune = root.filePath(QStringLiteral("res/tune.mp3"));
    struct Case {
        QString name;
        QString expectedFile;
    };
    const Case cases[] = {
        { QStringLiteral("tune.mp3"), QStringLiteral("res/tune.mp3") },
        { QStringLiteral("!saved.mp3"), QStringLiteral("docs/Downloads/saved.mp3") },
        { tune, QStringLiteral("res/tune.mp3") },
        { QUrl::fromLocalFile(tune).toString(), QStringLiteral("res/tune.mp3") },
    };
    for (const Case& c : cases) {
        const auto source = MediaSource::resolve(c.name);
        ASSERT_TRUE(source) << c.name.toStdString();
        EXPECT_EQ(source->kind(), MediaSource::Kind::File);
        EXPECT_EQ(source->url(), fileUrl(c.expectedFile));
        EXPECT_STREQ(source->protocolWhitelist(), "file");
    }
}

TEST_F(MediaSourceTest, EverythingElseIsRefused)
{
    const QString outside = root.filePath(QStringLiteral("outside.mp3"));
    const QStringList refused {
        QStringLiteral("concat:tune.mp3|tune.mp3"),
        QStringLiteral("subfile:,start,0,end,100,:") + outside,
        QStringLiteral("pipe:0"),
        QStringLiteral("data:audio/mpeg;base64,SUQz"),
        QStringLiteral("file:") + outside,
        QUrl::fromLocalFile(outside).toString(),
        outside,
        QStringLiteral("/etc/hostname"),
        root.filePath(QStringLiteral("docs/elsewhere.mp3")),
        root.filePath(QStringLiteral("res/../outside.mp3")),
        QStringLiteral("link.mp3"),
        QStringLiteral("missing.mp3"),
        QStringLiteral("!missing.mp3"),
        QStringLiteral("!../elsewhere.mp3"),
        QStringLiteral("Downloads/saved.mp3"),
        QStringLiteral("rtsp://tv.example/live"),
        QStringLiteral("mms://tv.example/live"),
        QStringLiteral("ftp://tv.example/tune.mp3"),
        QStringLiteral("tcp://127.0.0.1:9/"),
        QStringLiteral("hls+http://tv.example/index.m3u8"),
        QStringLiteral("http://"),
        QString(),
    };
    for (const QString& name : refused)
        EXPECT_FALSE(MediaSource::resolve(name)) << name.toStdString();
}

TEST_F(MediaSourceTest, NoFolderNamedOpensNoFile)
{
    PlatformPaths::instance().reset();
    EXPECT_FALSE(MediaSource::resolve(QStringLiteral("tune.mp3")));
    EXPECT_FALSE(MediaSource::resolve(QStringLiteral("!saved.mp3")));
    EXPECT_TRUE(MediaSource::resolve(QStringLiteral("http://tv.example/clip.mp4")));
}

} // namespace
