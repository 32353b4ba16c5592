// The download command against loopback servers: a file lands in the
// Documents folder's Downloads/ under its name and the success signal
// follows; a 404, a refused address, a bad name and a failed write raise the
// failure signal and leave nothing under the final name; the progress box
// follows the bytes and its cancel button stops the download without a
// signal.
#include "WebServiceFixture.h"

#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "support/LoopbackHttpServer.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace {

using Server = LoopbackHttpServer;

class DownloadTest : public WebServiceTest {
protected:
    void SetUp() override
    {
        WebServiceTest::SetUp();
        action = start(QStringLiteral(
            "<workflow><workflowActions><action stateId='0'><vars><v name='$path' type='string'/>"
            "<v name='$log' type='string'/></vars><onSignals>"
            "<a name='ok'><doCommand><setStringValue variable='$log'><p value='$log'/><p value='[ok]'/></setStringValue></doCommand></a>"
            "<a name='no'><doCommand><setStringValue variable='$log'><p value='$log'/><p value='[no]'/></setStringValue></doCommand></a>"
            "</onSignals></action></workflowActions></workflow>"));
        ASSERT_TRUE(action);
        action->getLocalVariableProvidor()->getVariable(QStringLiteral("$path"))->setStringValue(QStringLiteral("before"));
    }

    void download(const QString& url, const QString& fileName)
    {
        runIn(action, QStringLiteral("downloadWebAddress"),
            { { "url", url }, { "fileName", fileName }, { "callDownloadedSignal", "ok" }, { "callNoDownloadedSignal", "no" },
                { "resultPath", "$path" } });
    }
    QString log() const { return textIn(action, QStringLiteral("$log")); }
    QString path() const { return textIn(action, QStringLiteral("$path")); }
    QString downloads() const { return folder.documents() + QStringLiteral("/Downloads"); }
    QStringList downloadedFiles() const { return QDir(downloads()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot); }
    static QByteArray contentOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    std::shared_ptr<NorvikWorkflowAction> action;
};

} // namespace

// The file lands under its name, its path goes into the variable, the
// success signal follows; "@" in the address is sent as "&"; a second
// download to the same name replaces the first.
TEST_F(DownloadTest, FileLandsInDownloadsAndTheSignalFollows)
{
    download(server->url(QStringLiteral("/Downloads/isfahan-guide.txt")), QStringLiteral("guide.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok]"); }, 5000));
    const QString target = downloads() + QStringLiteral("/guide.txt");
    EXPECT_EQ(path(), target);
    EXPECT_TRUE(QString::fromUtf8(contentOf(target)).startsWith(QStringLiteral("راهنمای کوتاه گردشگری اصفهان")));
    EXPECT_EQ(downloadedFiles(), QStringList { "guide.txt" });

    Server files;
    files.setDefaultResponse(Server::Response::text("second"));
    download(files.url(QStringLiteral("/f?a=1@b=2")), QStringLiteral("guide.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok][ok]"); }, 5000));
    EXPECT_EQ(files.lastRequest().query(), "a=1&b=2");
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(downloadedFiles(), QStringList { "guide.txt" });
    EXPECT_FALSE(ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible());
}

// Failures: the failure signal with a description in the variable, and the
// final name untouched (an older file of that name stays as it was).
TEST_F(DownloadTest, FailuresRaiseTheFailureSignalAndLeaveNoFile)
{
    Server files;
    files.setResponse("/gone", Server::Response::text("<html>not here</html>", 404));
    files.setResponse("/ok", Server::Response::text("fresh"));
    QDir().mkpath(downloads() + QStringLiteral("/taken.txt"));
    struct Case {
        const char* what;
        QString url;
        QString fileName;
        const char* reason;
    };
    const Case cases[] = {
        { "404", files.url(QStringLiteral("/gone")), "kept.txt", "HTTP 404" },
        { "refused address", QStringLiteral("file:///etc/hostname"), "kept.txt", "Only http and https" },
        { "ftp", QStringLiteral("ftp://127.0.0.1/x"), "kept.txt", "Only http and https" },
        { "connection refused", Server::refusingUrl(QStringLiteral("/x")), "kept.txt", "" },
        { "path in the name", files.url(QStringLiteral("/ok")), "../kept.txt", "not one plain name" },
        { "folder in the name", files.url(QStringLiteral("/ok")), "a/kept.txt", "not one plain name" },
        { "failed write", files.url(QStringLiteral("/ok")), "taken.txt", "cannot be written" },
    };
    QFile kept(downloads() + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("old");
    kept.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        action->getLocalVariableProvidor()->getVariable(QStringLiteral("$log"))->setStringValue(QStringLiteral(""));
        download(c.url, c.fileName);
        ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[no]"); }, 5000));
        EXPECT_TRUE(path().contains(QLatin1String(c.reason))) << path().toStdString();
        EXPECT_NE(path(), QStringLiteral("before"));
        EXPECT_EQ(contentOf(downloads() + QStringLiteral("/kept.txt")), "old");
        EXPECT_EQ(downloadedFiles(), (QStringList { "kept.txt", "taken.txt" }));
        EXPECT_TRUE(QFileInfo(downloads() + QStringLiteral("/taken.txt")).isDir());
    }
    EXPECT_TRUE(messages().isEmpty());
}

// The progress box follows the announced length; its cancel button stops the
// download: no signal, no variable, no file, not even a temporary one.
TEST_F(DownloadTest, ProgressAndCancel)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE1);  // the box shows at once
    Server files;
    Server::Response held = Server::Response::bytes(QByteArray(400, 'x'), "application/octet-stream");
    held.holdAfter = 100;
    files.setDefaultResponse(held);
    download(files.url(QStringLiteral("/big")), QStringLiteral("big.bin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressValue() == 0.25f; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, 5000));
    EXPECT_FALSE(downloadedFiles().contains(QStringLiteral("big.bin"))) << "the bytes so far are not under the name";

    QTest::mouseClick(ZeltoUtils::progressBox()->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_TRUE(downloadedFiles().isEmpty());
    files.releaseHeldBodies();
    // A later download from the same server comes through; the cancelled one never does.
    files.setDefaultResponse(Server::Response::text("small"));
    download(files.url(QStringLiteral("/small")), QStringLiteral("small.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, 5000));
    EXPECT_EQ(log(), QStringLiteral("[ok]"));
    EXPECT_EQ(downloadedFiles(), QStringList { "small.txt" });
}

// A connection that drops in the middle of the body is a failure, and the
// bytes that came are not left under the name.
TEST_F(DownloadTest, ABodyCutShortLeavesNoFile)
{
    Server files;
    Server::Response held = Server::Response::bytes(QByteArray(400, 'x'), "application/octet-stream");
    held.holdAfter = 100;
    files.setDefaultResponse(held);
    download(files.url(QStringLiteral("/big")), QStringLiteral("big.bin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressValue() == 0.25f; }, 5000));
    files.closeAllConnections();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[no]"); }, 5000)) << log().toStdString();
    EXPECT_TRUE(downloadedFiles().isEmpty());
}

// Without an announced length the bar stays at 0 while the bytes arrive.
TEST_F(DownloadTest, NoLengthLeavesTheProgressAtZero)
{
    Server files;
    Server::Response open = Server::Response::text("streamed to the end");
    open.behaviour = Server::Behaviour::AnswerWithoutLength;
    files.setDefaultResponse(open);
    ZeltoUtils::setProgressBar(0);
    download(files.url(QStringLiteral("/s")), QStringLiteral("s.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok]"); }, 5000));
    EXPECT_EQ(ZeltoUtils::progressValue(), 0.0f);
    EXPECT_EQ(contentOf(downloads() + QStringLiteral("/s.txt")), "streamed to the end");
}
