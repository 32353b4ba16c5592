// The download command against loopback servers: a file lands in the
// Documents folder's Downloads/ under its name and the success signal
// follows; a final answer that is not 2xx, a refused address, a server that
// hangs, a bad name and a failed write raise the failure signal with a
// Persian reason and leave nothing under the final name; the progress box
// (or the wait box in its place) is up from the start, follows the bytes,
// and its cancel button stops the download without a signal. An answer cut
// short fails the download however it is cut, whatever its framing, and
// compressed or not, and so does one relayed by the proxy that the
// environment names; a whole compressed one lands decoded, byte for byte
// however large, unless its Content-Encoding names a compression the app
// does not decode, its coded stream stops short of its end or it inflates
// like a bomb, which fails it as an unreadable answer without the app's
// memory growing; so does an informational head before the file, after
// which the next download from the server still gets its own file. Of two
// downloads of one file, from one service or two, the later decides it,
// and an older one whose copy is dropped fails.
#include "WebServiceFixture.h"

#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikRequestReceiver.h"
#include "engine/NorvikRequestSender.h"
#include "engine/NorvikWorkflowEngine.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "support/CompressedCuts.h"
#include "support/FileSizeLimit.h"
#include "support/LoopbackForwardProxy.h"
#include "support/LoopbackHttpServer.h"
#include "support/NoiseServer.h"
#include "support/PeakMemory.h"
#include "support/ProxyEnvironment.h"

#include "portal/DownloadManager.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>

namespace {

using Server = LoopbackHttpServer;

constexpr qint64 kMiB = 1024 * 1024;

// Bytes that no compressor can shrink.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint64 state = 88172645463325252ull;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        byte = char(state >> 32);
    }
    return bytes;
}

// Prose-like text: words of a vocabulary drawn with the common ones more
// often, in sentences and lines, `size` bytes of it.
QByteArray prose(qsizetype size)
{
    const QList<QByteArray> vocabulary = QByteArrayLiteral(
        "the of and to in a is that for it as was with be by on not he this are or his from at which but have an "
        "they you were her she there been one all we their has would when if so no will more can who out up about "
        "city river bridge market square library station museum garden tower street winter summer morning evening "
        "road north south east west old new great small long short open closed early late ticket price visitor guide "
        "walks built stands opens closes crosses holds shows leads gives keeps turns carries follows reaches names "
        "شهر رود پل بازار میدان کتابخانه ایستگاه موزه باغ برج خیابان زمستان تابستان صبح عصر راه شمال جنوب شرق غرب "
        "کهنه نو بزرگ کوچک بلند کوتاه باز بسته بلیت بها بازدید راهنما 1402 1403 12 7 365 24").split(' ');
    QByteArray text;
    text.reserve(size + 64);
    quint32 state = 2463534242u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    int wordsInLine = 0;
    while (text.size() < size) {
        // The product of two draws favours the first words, as a language uses its common ones.
        const qsizetype word = qsizetype(next() % vocabulary.size()) * qsizetype(next() % vocabulary.size()) / vocabulary.size();
        text += vocabulary.at(word);
        const quint32 mark = next() % 16;
        text += mark == 0 ? QByteArray(". ") : mark == 1 ? QByteArray(", ") : QByteArray(" ");
        if (++wordsInLine > 10 + int(next() % 6)) {
            text += '\n';
            wordsInLine = 0;
        }
    }
    text.truncate(size);
    return text;
}

// The state of every service of these tests: "ok" and "no" append "[ok]" and
// "[no]" to $log, and the download's result goes into $path.
const QString kDownloadingWorkflow = QStringLiteral(
    "<workflow><workflowActions><action stateId='0'><vars><v name='$path' type='string'/><v name='$name' type='string'/>"
    "<v name='$log' type='string'/></vars><onSignals>"
    "<a name='ok'><doCommand><setStringValue variable='$log'><p value='$log'/><p value='[ok]'/></setStringValue></doCommand></a>"
    "<a name='no'><doCommand><setStringValue variable='$log'><p value='$log'/><p value='[no]'/></setStringValue></doCommand></a>"
    "</onSignals></action></workflowActions></workflow>");

// The download command's arguments, its signals those of the workflow.
PortalCommandTest::Args downloadArguments(const QString& url, const QString& fileName)
{
    return { { "url", url }, { "fileName", fileName }, { "callDownloadedSignal", "ok" }, { "callNoDownloadedSignal", "no" },
        { "resultPath", "$path" } };
}

class DownloadTest : public WebServiceTest {
protected:
    void SetUp() override
    {
        WebServiceTest::SetUp();
        action = start(kDownloadingWorkflow);
        ASSERT_TRUE(action);
        action->getLocalVariableProvidor()->getVariable(QStringLiteral("$path"))->setStringValue(QStringLiteral("before"));
    }
    void TearDown() override
    {
        NorvikRequestSender::setDefaultTimeoutMs(60 * 1000);
        WebServiceTest::TearDown();
    }

    void download(const QString& url, const QString& fileName)
    {
        runIn(action, QStringLiteral("downloadWebAddress"), downloadArguments(url, fileName));
    }
    QString log() const { return textIn(action, QStringLiteral("$log")); }
    void clearLog() const { action->getLocalVariableProvidor()->getVariable(QStringLiteral("$log"))->setStringValue(QStringLiteral("")); }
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

// The answers of the cut tests: 40,000 bytes, chunked in 4,096s or with their
// length, on a connection of their own or on one that has just brought a
// whole answer (whole.bin). Their servers answer from threads of their own,
// at once, as a server in another process would, not when the test's loop
// next looks.
class DownloadCutTest : public DownloadTest {
protected:
    enum class Connection { Fresh, Reused };
    static constexpr std::pair<Connection, const char*> kConnections[] = {
        { Connection::Fresh, "on a fresh connection" },
        { Connection::Reused, "on a kept-alive connection" },
    };

    static QByteArray body()
    {
        QByteArray bytes(40000, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 % 251);
        return bytes;
    }
    static Server::Response answer(Server::Behaviour framing)
    {
        Server::Response response = Server::Response::bytes(body(), "application/octet-stream");
        response.behaviour = framing;
        return response;
    }
    // A fresh start for the next case: no files, an empty log.
    void clearDownloadsAndLog() const
    {
        for (const QString& name : downloadedFiles())
            QFile::remove(downloads() + QLatin1Char('/') + name);
        clearLog();
    }
    // Downloads `path` from `files` to `name`, after a whole answer from the
    // same server when the connection is to be reused; the log then has the
    // signal of `path` alone.
    void downloadOn(Connection connection, Server& files, const QString& path, const QString& name)
    {
        files.setResponse("/whole", Server::Response::bytes("whole", "application/octet-stream"));
        if (connection == Connection::Reused) {
            download(files.url(QStringLiteral("/whole")), QStringLiteral("whole.bin"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok]"); }, kComesWithinMs)) << log().toStdString();
            clearLog();
        }
        download(files.url(path), name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
        const QList<Server::Request> requests = files.requests();
        ASSERT_FALSE(requests.isEmpty());
        if (connection == Connection::Reused) {
            EXPECT_EQ(requests.value(1).connection, requests.first().connection) << "the connection was not reused";
        }
    }
    // The files the downloads leave, in the order of downloadedFiles().
    static QStringList leftBy(Connection connection, QStringList names)
    {
        if (connection == Connection::Reused)
            names.append(QStringLiteral("whole.bin"));
        names.sort();
        return names;
    }
};

} // namespace

// The file lands under its name, its path goes into the variable, the
// success signal follows; "@" in the address is sent as "&"; a second
// download to the same name replaces the first.
TEST_F(DownloadTest, FileLandsInDownloadsAndTheSignalFollows)
{
    download(server->url(QStringLiteral("/Downloads/isfahan-guide.txt")), QStringLiteral("guide.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok]"); }, kComesWithinMs));
    const QString target = downloads() + QStringLiteral("/guide.txt");
    EXPECT_EQ(path(), target);
    EXPECT_TRUE(QString::fromUtf8(contentOf(target)).startsWith(QStringLiteral("راهنمای کوتاه گردشگری اصفهان")));
    EXPECT_EQ(downloadedFiles(), QStringList { "guide.txt" });

    Server files;
    files.setDefaultResponse(Server::Response::text("second"));
    download(files.url(QStringLiteral("/f?a=1@b=2")), QStringLiteral("guide.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok][ok]"); }, kComesWithinMs));
    EXPECT_EQ(files.lastRequest().query(), "a=1&b=2");
    EXPECT_EQ(contentOf(target), "second");
    EXPECT_EQ(downloadedFiles(), QStringList { "guide.txt" });
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue()) << "the box closes with the file, not only before its delay is over";

    // Two dots inside a name are part of one plain name.
    download(files.url(QStringLiteral("/r")), QStringLiteral("report..v2.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok][ok][ok]"); }, kComesWithinMs));
    EXPECT_EQ(path(), downloads() + QStringLiteral("/report..v2.txt"));
    EXPECT_EQ(downloadedFiles(), (QStringList { "guide.txt", "report..v2.txt" }));

    // Twenty redirects in a row still lead to the file.
    files.setRedirectRun("/hop", 20, Server::Response::text("after twenty"));
    download(files.url(QStringLiteral("/hop/20")), QStringLiteral("guide.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok][ok][ok][ok]"); }, kComesWithinMs));
    EXPECT_EQ(contentOf(target), "after twenty");
}

// Another service than the fixture's, running the same workflow in its own
// record, with its own $path and $log.
struct OtherService {
    MobileServiceItemPtr item = MobileServiceItem::create();
    std::shared_ptr<NorvikWorkflowAction> action;

    OtherService()
    {
        item->setServerID(78);
        item->setContentType(MobileServiceItem::SERVICE_INTERNET);
        NorvikModuleRuntime::createObjects(item.get(), kDownloadingWorkflow, QStringLiteral("<pages/>"), QStringLiteral(""));
        action = NorvikModuleRuntime::workflowEngine(item.get())->runState(0, nullptr);
    }
    ~OtherService() { NorvikModuleRuntime::removeModule(item.get()); }

    void download(const QString& url, const QString& fileName) const
    {
        QString params;
        for (const auto& [argument, value] : downloadArguments(url, fileName))
            params += QStringLiteral("<p name='%1' value='%2'/>").arg(argument, value.toHtmlEscaped());
        const auto list = NorvikXMLUtils::parseXMLFromString(
            QStringLiteral("<doCommand><systemCommand commandName='downloadWebAddress'><outputParams>%1</outputParams>"
                           "</systemCommand></doCommand>").arg(params));
        NorvikCommandRunner::init(list, action->getLocalVariableProvidor(), action, item.get())->run();
    }
    QString text(const QString& name) const { return action->getLocalVariableProvidor()->getVariable(name)->getStringValue(); }
};

// Of two downloads of one file, the one asked for later decides the file,
// whichever service asked for each and whichever lands first: an older one
// that ends after it drops its copy (no temporary file stays) and raises its
// failure signal, its reason saying a later download wrote the file; one
// that ends before it is replaced by it. When the later one fails, or is
// cancelled while nobody waits for the older one any more (its service left
// it behind), the older one lands the file, and a service that has ended is
// told nothing.
TEST_F(DownloadTest, TheDownloadAskedForLastDecidesTheFile)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE1);  // the box shows at once
    enum class Older { OfThisService, OfAnother, OfAnotherLeftBehind };
    enum class Later { Lands, Fails, IsCancelled };
    const struct {
        const char* name;
        Older older;
        bool olderEndsLast;
        Later later;
        const char* thisLog;   // of the service that asks for the later download (and for both, where one asks)
        const char* otherLog;
        const char* file;
        bool olderDropped;
    } orders[] = {
        { "the older one lands after the later one", Older::OfThisService, true, Later::Lands, "[ok][no]", "", "later", true },
        { "the older one lands first", Older::OfThisService, false, Later::Lands, "[ok][ok]", "", "later", false },
        { "another service's older one lands after the later one", Older::OfAnother, true, Later::Lands, "[ok]", "[no]", "later", true },
        { "another service's older one lands first", Older::OfAnother, false, Later::Lands, "[ok]", "[ok]", "later", false },
        { "the later one fails before another service's older one lands", Older::OfAnother, true, Later::Fails, "[no]", "[ok]",
            "older", false },
        { "the later one is cancelled before the older one of a service left behind lands", Older::OfAnotherLeftBehind, true,
            Later::IsCancelled, "", "", "older", false },
    };
    const QString target = downloads() + QStringLiteral("/news.txt");
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        const OtherService other;
        Server olderFiles;
        Server laterFiles;
        Server::Response older = Server::Response::text("older");
        older.holdAfter = 0;
        Server::Response later = order.later == Later::Fails ? Server::Response::text("gone", 404) : Server::Response::text("later");
        later.holdAfter = order.later == Later::Fails ? -1 : 0;
        olderFiles.setResponse("/file", older);
        laterFiles.setResponse("/file", later);
        clearLog();
        QFile::remove(target);

        if (order.older == Older::OfThisService)
            download(olderFiles.url(QStringLiteral("/file")), QStringLiteral("news.txt"));
        else
            other.download(olderFiles.url(QStringLiteral("/file")), QStringLiteral("news.txt"));
        ASSERT_TRUE(olderFiles.waitForRequests(1));
        if (order.older == Older::OfAnotherLeftBehind)
            NorvikModuleRuntime::serviceLeft(other.item.get());
        download(laterFiles.url(QStringLiteral("/file")), QStringLiteral("news.txt"));
        ASSERT_TRUE(laterFiles.waitForRequests(1));
        switch (order.later) {
        case Later::IsCancelled:
            ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kComesWithinMs));
            QTest::mouseClick(ZeltoUtils::progressBox()->buttonAtIndex(0), Qt::LeftButton);
            break;
        case Later::Fails:
            ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[no]"); }, kComesWithinMs)) << log().toStdString();
            break;
        case Later::Lands:
            (order.olderEndsLast ? laterFiles : olderFiles).releaseHeldBodies();
            ASSERT_TRUE(QTest::qWaitFor([&] { return contentOf(target) == (order.olderEndsLast ? "later" : "older"); }, kComesWithinMs));
            break;
        }
        olderFiles.releaseHeldBodies();
        laterFiles.releaseHeldBodies();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return log() == QLatin1String(order.thisLog) && other.text(QStringLiteral("$log")) == QLatin1String(order.otherLog)
                && contentOf(target) == order.file;
        }, kComesWithinMs)) << log().toStdString() << " / " << other.text(QStringLiteral("$log")).toStdString();
        QCoreApplication::processEvents();
        const QString olderPath = order.older == Older::OfThisService ? path() : other.text(QStringLiteral("$path"));
        EXPECT_EQ(olderPath == DownloadManager::kSupersededMessage, order.olderDropped) << olderPath.toStdString();
        EXPECT_EQ(log(), QLatin1String(order.thisLog));
        EXPECT_EQ(other.text(QStringLiteral("$log")), QLatin1String(order.otherLog));
        EXPECT_EQ(contentOf(target), order.file);
        EXPECT_EQ(downloadedFiles(), QStringList { "news.txt" });
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    }
}

// Failures: the failure signal with a description in the variable, and the
// final name untouched (an older file of that name stays as it was).
TEST_F(DownloadTest, FailuresRaiseTheFailureSignalAndLeaveNoFile)
{
    Server files;
    files.setResponse("/gone", Server::Response::text("<html>not here</html>", 404));
    files.setResponse("/ok", Server::Response::text("fresh"));
    // Final answers of 3xx that name no place to go, so nothing follows them.
    for (const int status : { 300, 304, 306 })
        files.setResponse("/" + QByteArray::number(status), Server::Response::text("<html>choose</html>", status));
    // Redirects the rule refuses are final answers of their own: the 21st in
    // a row, and one from https down to http.
    files.setRedirectRun("/hop", 21, Server::Response::text("fresh"));
    Server secure(Server::Threading::CallerThread, Server::Scheme::Https);
    ASSERT_TRUE(secure.isListening());
    secure.setResponse("/down", Server::Response::redirectTo(files.url(QStringLiteral("/ok")).toUtf8()));
    action->getLocalVariableProvidor()->getVariable(QStringLiteral("$name"))->setStringValue(QStringLiteral("a") + QChar(0) + QStringLiteral("b.txt"));
    const auto noFile = [](const char* status) { return QStringLiteral("سرور پرونده را نفرستاد (پاسخ %1).").arg(QString::fromUtf8(status)); };
    const QString notPlain = DownloadManager::kNotPlainNameMessage.arg(QString());
    QDir().mkpath(downloads() + QStringLiteral("/taken.txt"));
    struct Case {
        const char* what;
        QString url;
        QString fileName;
        QString reason;  // where the variable's text starts
    };
    const QString notWeb = DownloadManager::kNotWebAddressMessage.arg(QString());
    const Case cases[] = {
        { "404", files.url(QStringLiteral("/gone")), "kept.txt", noFile("۴۰۴") },
        { "300", files.url(QStringLiteral("/300")), "kept.txt", noFile("۳۰۰") },
        { "304", files.url(QStringLiteral("/304")), "kept.txt", noFile("۳۰۴") },
        { "306", files.url(QStringLiteral("/306")), "kept.txt", noFile("۳۰۶") },
        { "the 21st redirect in a row", files.url(QStringLiteral("/hop/21")), "kept.txt", noFile("۳۰۲") },
        { "a redirect from https down to http", secure.url(QStringLiteral("/down")), "kept.txt", noFile("۳۰۲") },
        { "refused address", QStringLiteral("file:///etc/hostname"), "kept.txt", notWeb },
        { "ftp", QStringLiteral("ftp://127.0.0.1/x"), "kept.txt", notWeb },
        { "connection refused", Server::refusingUrl(QStringLiteral("/x")), "kept.txt", NorvikRequestSender::kUnreachableMessage },
        { "path in the name", files.url(QStringLiteral("/ok")), "../kept.txt", notPlain },
        { "folder in the name", files.url(QStringLiteral("/ok")), "a/kept.txt", notPlain },
        { "an absolute path", files.url(QStringLiteral("/ok")), downloads() + "/kept.txt", notPlain },
        { "the folder itself", files.url(QStringLiteral("/ok")), ".", notPlain },
        { "the folder above", files.url(QStringLiteral("/ok")), "..", notPlain },
        { "a NUL in the name", files.url(QStringLiteral("/ok")), "$name", notPlain },
        { "failed write", files.url(QStringLiteral("/ok")), "taken.txt", DownloadManager::kNotWrittenMessage.arg(QString()) },
    };
    QFile kept(downloads() + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("old");
    kept.close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        action->getLocalVariableProvidor()->getVariable(QStringLiteral("$log"))->setStringValue(QStringLiteral(""));
        download(c.url, c.fileName);
        ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[no]"); }, kComesWithinMs));
        EXPECT_TRUE(path().startsWith(c.reason)) << path().toStdString();
        EXPECT_EQ(contentOf(downloads() + QStringLiteral("/kept.txt")), "old");
        EXPECT_EQ(downloadedFiles(), (QStringList { "kept.txt", "taken.txt" }));
        EXPECT_TRUE(QFileInfo(downloads() + QStringLiteral("/taken.txt")).isDir());
    }
    EXPECT_TRUE(messages().isEmpty());
}

// A write that fails in the middle of the body ends the download at once,
// without waiting for the rest: the failure signal with the reason, no file
// under the name.
TEST_F(DownloadTest, AWriteThatFailsMidBodyEndsTheDownload)
{
    Server files;
    Server::Response held = Server::Response::bytes(QByteArray(256 * 1024, 'x'), "application/octet-stream");
    held.holdAfter = 128 * 1024;
    files.setDefaultResponse(held);
    {
        FileSizeLimit limit(32 * 1024);
        download(files.url(QStringLiteral("/big")), QStringLiteral("big.bin"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[no]"); }, kComesWithinMs)) << log().toStdString();
    }
    EXPECT_TRUE(path().startsWith(DownloadManager::kNotWrittenMessage.arg(QString()))) << path().toStdString();
    EXPECT_TRUE(downloadedFiles().isEmpty());
    files.releaseHeldBodies();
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressValue() == 0.25f; }, kComesWithinMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kComesWithinMs));
    EXPECT_FALSE(downloadedFiles().contains(QStringLiteral("big.bin"))) << "the bytes so far are not under the name";

    QTest::mouseClick(ZeltoUtils::progressBox()->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_TRUE(downloadedFiles().isEmpty());
    files.releaseHeldBodies();
    // A later download from the same server comes through; the cancelled one never does.
    files.setDefaultResponse(Server::Response::text("small"));
    download(files.url(QStringLiteral("/small")), QStringLiteral("small.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
    EXPECT_EQ(log(), QStringLiteral("[ok]"));
    EXPECT_EQ(downloadedFiles(), QStringList { "small.txt" });
}

// The download is one of the requests the user waits on under one box: when
// it ends while a web-service call still runs, the box stays up for the call,
// and goes with the call's answer; the other way round, the call's answer
// leaves the box to a download that still runs.
TEST_F(DownloadTest, TheBoxStaysWhileTheDownloadOrAWaitedCallStillRuns)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE1);  // the box shows at once
    struct Answers : NorvikRequestReceiver {
        void gotResponse(const QString& answer) override { texts.append(answer); }
        QStringList texts;
    };
    for (const bool downloadEndsFirst : { true, false }) {
        SCOPED_TRACE(downloadEndsFirst ? "the download ends first" : "the call ends first");
        Server files;
        Server::Response held = Server::Response::text(downloadEndsFirst ? "answer" : "file");
        held.holdAfter = 0;
        files.setResponse(downloadEndsFirst ? "/call" : "/file", held);
        files.setResponse(downloadEndsFirst ? "/file" : "/call", Server::Response::text(downloadEndsFirst ? "file" : "answer"));
        const QString logBefore = log();
        Answers call;
        if (downloadEndsFirst) {
            NorvikRequestSender::init(files.url(QStringLiteral("/call")), "", &call, NorvikRequestSender::GET, {}, false)->start();
            ASSERT_TRUE(files.waitForRequests(1));
            ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kComesWithinMs));
            download(files.url(QStringLiteral("/file")), QStringLiteral("f.txt"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return log() == logBefore + QStringLiteral("[ok]"); }, kComesWithinMs));
        } else {
            download(files.url(QStringLiteral("/file")), QStringLiteral("f.txt"));
            ASSERT_TRUE(files.waitForRequests(1));
            ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kComesWithinMs));
            NorvikRequestSender::init(files.url(QStringLiteral("/call")), "", &call, NorvikRequestSender::GET, {}, false)->start();
            ASSERT_TRUE(QTest::qWaitFor([&] { return call.texts.size() == 1; }, kComesWithinMs));
        }
        EXPECT_TRUE(ZeltoUtils::progressBox()->isVisible()) << "the box went while a request the user waits on runs";

        files.releaseHeldBodies();
        if (downloadEndsFirst)
            ASSERT_TRUE(QTest::qWaitFor([&] { return call.texts.size() == 1; }, kComesWithinMs));
        else
            ASSERT_TRUE(QTest::qWaitFor([&] { return log() == logBefore + QStringLiteral("[ok]"); }, kComesWithinMs));
        EXPECT_EQ(call.texts, QStringList { QStringLiteral("answer") });
        EXPECT_EQ(contentOf(downloads() + QStringLiteral("/f.txt")), "file");
        EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    }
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressValue() == 0.25f; }, kComesWithinMs));
    files.closeAllConnections();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[no]"); }, kComesWithinMs)) << log().toStdString();
    EXPECT_TRUE(downloadedFiles().isEmpty());
}

// A cut answer fails the download however it is cut: a chunked body after
// whole chunks or part way into one, a body short of its length; its
// connection closed or reset; on a connection of its own or on a reused one.
// The variable gets the Persian reason and nothing is under the name, not
// even a temporary file.
TEST_F(DownloadCutTest, ACutAnswerFailsAndLeavesNoFile)
{
    struct Cut {
        const char* what;
        Server::Behaviour framing;
        qsizetype cutAfter;
    };
    const Cut cuts[] = {
        { "chunked, cut after five whole chunks", Server::Behaviour::AnswerChunked, 5 * 4096 },
        { "chunked, cut part way into the sixth chunk", Server::Behaviour::AnswerChunked, 5 * 4096 + 1000 },
        { "with its length, cut at 20,480 of 40,000 bytes", Server::Behaviour::Answer, 5 * 4096 },
        { "with its length, cut after one byte", Server::Behaviour::Answer, 1 },
    };
    struct Ending {
        const char* what;
        Server::Ending ending;
        int afterMs;
    };
    const Ending endings[] = {
        { "closed at once", Server::Ending::Close, 0 },
        { "reset at once", Server::Ending::Reset, 0 },
        { "closed a moment later", Server::Ending::Close, 30 },
        { "reset a moment later", Server::Ending::Reset, 30 },
    };
    for (const Cut& cut : cuts) {
        for (const Ending& ending : endings) {
            for (const auto& [connection, connectionName] : kConnections) {
                SCOPED_TRACE(std::string(cut.what) + ", " + ending.what + ", " + connectionName);
                clearDownloadsAndLog();
                Server files(Server::Threading::OwnThread);
                Server::Response response = answer(cut.framing);
                response.cutAfter = cut.cutAfter;
                response.cutEnding = ending.ending;
                response.cutEndsAfterMs = ending.afterMs;
                files.setResponse("/cut", response);
                ASSERT_NO_FATAL_FAILURE(downloadOn(connection, files, QStringLiteral("/cut"), QStringLiteral("cut.bin")));
                EXPECT_EQ(log(), QStringLiteral("[no]"));
                EXPECT_EQ(path(), NorvikRequestSender::kUnreachableMessage);
                EXPECT_EQ(downloadedFiles(), leftBy(connection, {}));
            }
        }
    }
}

// Whole answers still come byte for byte, chunked or with their length, on a
// fresh connection or a reused one; a chunked answer that names a length too
// is framed by its chunks.
TEST_F(DownloadCutTest, AWholeAnswerComesExactly)
{
    Server::Response chunkedWithLength = answer(Server::Behaviour::AnswerChunked);
    chunkedWithLength.headers.append({ QByteArray("Content-Length"), QByteArray("5") });
    const std::pair<Server::Response, const char*> answers[] = {
        { answer(Server::Behaviour::AnswerChunked), "chunked" },
        { answer(Server::Behaviour::Answer), "with its length" },
        { chunkedWithLength, "chunked, naming a length too" },
    };
    for (const auto& [response, what] : answers) {
        for (const auto& [connection, connectionName] : kConnections) {
            SCOPED_TRACE(std::string(what) + ", " + connectionName);
            clearDownloadsAndLog();
            Server files(Server::Threading::OwnThread);
            files.setResponse("/file", response);
            ASSERT_NO_FATAL_FAILURE(downloadOn(connection, files, QStringLiteral("/file"), QStringLiteral("file.bin")));
            EXPECT_EQ(log(), QStringLiteral("[ok]"));
            EXPECT_EQ(path(), downloads() + QStringLiteral("/file.bin"));
            EXPECT_TRUE(contentOf(downloads() + QStringLiteral("/file.bin")) == body());
            EXPECT_EQ(downloadedFiles(), leftBy(connection, { "file.bin" }));
        }
    }
}

// A compressed answer cut short fails the download as a cut plain one does,
// whether the server gzips when the request allows it or whatever it asks,
// and so does a plain one labelled "none", however the answer is framed and
// cut, and after a redirect too: the Persian reason in the variable, nothing
// under the name, not even a temporary file.
TEST_F(DownloadCutTest, ACutCompressedAnswerFailsAndLeavesNoFile)
{
    const Server::Response whole = Server::Response::bytes(CompressedCut::letters(40000), "application/octet-stream");
    Server::Response moved = Server::Response::text("", 302);
    moved.headers.append({ QByteArray("Location"), QByteArray("/cut") });
    for (const CompressedCut& cut : CompressedCut::all()) {
        for (const char* asked : { "/cut", "/moved" }) {
            SCOPED_TRACE(cut.name() + (asked == std::string("/moved") ? ", after a redirect" : ""));
            clearDownloadsAndLog();
            Server files(Server::Threading::OwnThread);
            files.setResponse("/cut", cut.cut(whole));
            files.setResponse("/moved", moved);
            download(files.url(QString::fromLatin1(asked)), QStringLiteral("cut.bin"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
            EXPECT_EQ(log(), QStringLiteral("[no]"));
            EXPECT_EQ(path(), NorvikRequestSender::kUnreachableMessage);
            EXPECT_EQ(downloadedFiles(), QStringList {});
        }
    }
}

// A whole compressed answer comes decoded, byte for byte, with its length or
// chunked, from a server that gzips whatever the request asks as from one
// that gzips only when allowed; every request, a redirect's too, asks for
// the answer uncompressed.
TEST_F(DownloadCutTest, AWholeCompressedAnswerComesDecoded)
{
    const QByteArray letters = CompressedCut::letters(40000);
    Server::Response moved = Server::Response::text("", 302);
    moved.headers.append({ QByteArray("Location"), QByteArray("/file") });
    for (const Server::Behaviour framing : { Server::Behaviour::Answer, Server::Behaviour::AnswerChunked }) {
        for (const Server::Compression compression : { Server::Compression::Always, Server::Compression::WhenAllowed }) {
            for (const char* asked : { "/file", "/moved" }) {
                SCOPED_TRACE(std::string(framing == Server::Behaviour::Answer ? "with its length" : "chunked")
                    + (compression == Server::Compression::Always ? ", gzipped whatever was asked" : ", gzipped when allowed")
                    + ", asked at " + asked);
                clearDownloadsAndLog();
                Server files(Server::Threading::OwnThread);
                Server::Response response = Server::Response::bytes(letters, "text/plain");
                response.behaviour = framing;
                response.compression = compression;
                files.setResponse("/file", response);
                files.setResponse("/moved", moved);
                download(files.url(QString::fromLatin1(asked)), QStringLiteral("file.txt"));
                ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
                EXPECT_EQ(log(), QStringLiteral("[ok]"));
                EXPECT_TRUE(contentOf(downloads() + QStringLiteral("/file.txt")) == letters);
                EXPECT_EQ(downloadedFiles(), QStringList { "file.txt" });
                for (const Server::Request& request : files.requests())
                    EXPECT_EQ(request.header("Accept-Encoding"), "identity") << request.target.toStdString();
            }
        }
    }
}

// A whole answer lands the file the server meant or fails as an unreadable
// answer (WholeAnswer): where the label names no coding (in any case, or
// beside gzip in a list) the file is the body as it was written; where it
// names a compression the app does not decode, where the coded stream stops
// short of its end though the body came whole (its length met, its chunks
// ended), and after an informational head (103 Early Hints), the Persian
// reason (a file that could not be read, not a connection to try again), the
// failure signal and no file, not even a temporary one.
TEST_F(DownloadCutTest, EachContentEncodingLabelLandsTheFileOrFails)
{
    const QByteArray letters = CompressedCut::letters(40000);
    for (const WholeAnswer& whole : WholeAnswer::all()) {
        SCOPED_TRACE(whole.name());
        clearDownloadsAndLog();
        Server files(Server::Threading::OwnThread);
        files.setResponse("/file", whole.sent(Server::Response::bytes(letters, "text/plain")));
        download(files.url(QStringLiteral("/file")), QStringLiteral("file.txt"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
        if (whole.readable) {
            EXPECT_EQ(log(), QStringLiteral("[ok]")) << path().toStdString();
            EXPECT_TRUE(contentOf(downloads() + QStringLiteral("/file.txt")) == letters);
            EXPECT_EQ(downloadedFiles(), QStringList { "file.txt" });
        } else {
            EXPECT_EQ(log(), QStringLiteral("[no]"));
            EXPECT_EQ(path(), DownloadManager::kUnreadableMessage);
            EXPECT_EQ(downloadedFiles(), QStringList {});
        }
    }
}

// An informational head before the file (103 Early Hints, 102 Processing)
// fails the download as a file the server sent that could not be read,
// whatever status follows it: the failure signal, the reason, no file. The
// next download from the same server gets its own file, never the rest of
// the answer that followed the head, which may come a moment after it.
TEST_F(DownloadCutTest, AnInformationalHeadFailsTheDownloadAndTheNextGetsItsOwnFile)
{
    for (const WholeAnswer& whole : WholeAnswer::all()) {
        if (whole.interimHeads.isEmpty())
            continue;
        SCOPED_TRACE(whole.name());
        clearDownloadsAndLog();
        Server files(Server::Threading::OwnThread);
        files.setResponse("/early", whole.sent(Server::Response::bytes("the early file", "text/plain")));
        files.setResponse("/later", Server::Response::bytes("the later file", "text/plain"));
        download(files.url(QStringLiteral("/early")), QStringLiteral("early.txt"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
        EXPECT_EQ(log(), QStringLiteral("[no]"));
        EXPECT_EQ(path(), DownloadManager::kUnreadableMessage);
        EXPECT_EQ(downloadedFiles(), QStringList {});

        clearLog();
        download(files.url(QStringLiteral("/later")), QStringLiteral("later.txt"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
        EXPECT_EQ(log(), QStringLiteral("[ok]")) << path().toStdString();
        EXPECT_EQ(contentOf(downloads() + QStringLiteral("/later.txt")), "the later file");
    }
}

// A small gzip body that inflates far (256 MiB of zeros in about 256 KiB) is
// refused as Qt's own decoder refused it: the download fails as an
// unreadable answer (not as a connection to try again) and leaves no file,
// and the app's peak memory hardly moves while it runs, since no more than
// one piece of the decoded bytes is ever held.
TEST_F(DownloadCutTest, AGzipBombFailsWithoutGrowingTheApp)
{
    Server files(Server::Threading::OwnThread);
    Server::Response bomb = Server::Response::bytes(Server::gzippedZeros(256 * kMiB), "application/octet-stream");
    bomb.contentEncoding = "gzip";
    ASSERT_LT(bomb.body.size(), kMiB);
    files.setResponse("/bomb", bomb);
    // A download first, so that what the network stack sets up once is not counted.
    files.setResponse("/first", Server::Response::bytes("first", "application/octet-stream"));
    download(files.url(QStringLiteral("/first")), QStringLiteral("first.bin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok]"); }, kComesWithinMs)) << path().toStdString();
    clearDownloadsAndLog();

    const QString refusal = PeakMemory::reset();
    ASSERT_TRUE(refusal.isNull()) << "/proc/self/clear_refs cannot be written (" << refusal.toStdString()
                                  << "), so the peak memory of the download cannot be measured here";
    const std::optional<qint64> before = PeakMemory::peakKb();
    ASSERT_TRUE(before) << "no VmHWM in /proc/self/status";
    download(files.url(QStringLiteral("/bomb")), QStringLiteral("bomb.bin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
    [[maybe_unused]] const std::optional<qint64> during = PeakMemory::peakKb();

    EXPECT_EQ(log(), QStringLiteral("[no]"));
    EXPECT_EQ(path(), DownloadManager::kUnreadableMessage);
    EXPECT_EQ(downloadedFiles(), QStringList {});
#ifndef BRINDLE_SANITIZE  // the sanitizers' own memory is no measure of the app's
    ASSERT_TRUE(during);
    EXPECT_LE(*during - *before, 4 * 1024) << "the peak grew from " << *before << " KiB to " << *during << " KiB";
#endif
}

// Whether the file holds the server's noise, `size` bytes of it; the first
// difference when it does not.
static std::string differenceFromNoise(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "no file";
    if (file.size() != size)
        return "a file of " + std::to_string(file.size()) + " bytes";
    NoiseServer::Noise noise;
    QByteArray expected(kMiB, Qt::Uninitialized);
    for (qint64 at = 0; at < size; at += expected.size()) {
        const QByteArray read = file.read(kMiB);
        expected.resize(read.size());
        noise.fill(expected.data(), expected.size());
        if (read.isEmpty() || read != expected)
            return "a difference in the MiB at " + std::to_string(at);
    }
    return {};
}

// A long download labelled gzip from a server at loopback speed, which sends
// far faster than the app decodes and writes, lands byte for byte while the
// app's peak memory stays within 25 MB of what it held before the tap, with
// its length or ended by the connection's close: the network stack reads no
// more of the connection while a bounded buffer of it waits for the app.
TEST_F(DownloadCutTest, ALongGzipDownloadAtLoopbackSpeedGrowsTheAppByABoundedBuffer)
{
    constexpr qint64 kBodySize = 200 * kMiB;
    [[maybe_unused]] constexpr qint64 kBoundKb = 25'000'000 / 1024;
    // A download first, so that what the network stack sets up once is not counted.
    {
        NoiseServer first({ 1024 });
        download(QString::fromLatin1(first.url("/first")), QStringLiteral("first.bin"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok]"); }, kComesWithinMs)) << path().toStdString();
    }
    for (const NoiseServer::Framing framing : { NoiseServer::Framing::WithLength, NoiseServer::Framing::WithoutLength }) {
        const std::string name = framing == NoiseServer::Framing::WithLength ? "with its length" : "without a length";
        SCOPED_TRACE(name);
        clearDownloadsAndLog();
        NoiseServer files({ kBodySize, framing, NoiseServer::Coding::Gzip });
        const QString refusal = PeakMemory::reset();
        ASSERT_TRUE(refusal.isNull()) << "/proc/self/clear_refs cannot be written (" << refusal.toStdString()
                                      << "), so the peak memory of the download cannot be measured here";
        [[maybe_unused]] const std::optional<qint64> before = PeakMemory::peakKb();
        download(QString::fromLatin1(files.url("/long.bin")), QStringLiteral("long.bin"));
        // However slow a busy machine is, a wait that ends as soon as the download does.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, 5 * kComesWithinMs));
        [[maybe_unused]] const std::optional<qint64> after = PeakMemory::peakKb();

        EXPECT_EQ(log(), QStringLiteral("[ok]")) << path().toStdString();
        EXPECT_TRUE(files.sentWholeBody());
        EXPECT_EQ(differenceFromNoise(downloads() + QStringLiteral("/long.bin"), kBodySize), "");
#ifndef BRINDLE_SANITIZE  // the sanitizers hold freed memory back on purpose: their peak is no measure of the app's
        ASSERT_TRUE(before && after);
        RecordProperty(name, int(*after - *before));
        EXPECT_LE(*after - *before, kBoundKb) << "the peak grew from " << *before << " KiB to " << *after << " KiB";
#endif
    }
    clearDownloadsAndLog();
}

// Large compressed downloads of ordinary files arrive byte for byte, past
// the bomb check's threshold: 12 MiB of noise, which gzip cannot shrink, and
// 12 MiB of prose, which it shrinks as it shrinks any text.
TEST_F(DownloadCutTest, LargeCompressedFilesArriveByteForByte)
{
    const std::pair<const char*, QByteArray> sources[] = {
        { "noise.bin", noise(12 * kMiB) },
        { "prose.txt", prose(12 * kMiB) },
    };
    for (const auto& [name, source] : sources) {
        SCOPED_TRACE(name);
        clearDownloadsAndLog();
        Server files(Server::Threading::OwnThread);
        Server::Response response = Server::Response::bytes(source, "application/octet-stream");
        response.compression = Server::Compression::Always;
        files.setResponse("/file", response);
        download(files.url(QStringLiteral("/file")), QString::fromLatin1(name));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
        EXPECT_EQ(log(), QStringLiteral("[ok]")) << path().toStdString();
        EXPECT_TRUE(contentOf(downloads() + QLatin1Char('/') + QString::fromLatin1(name)) == source);
        EXPECT_EQ(downloadedFiles(), QStringList { QString::fromLatin1(name) });
    }
}

// Without an announced length the bar shown stays at 0 while the bytes arrive.
TEST_F(DownloadTest, NoLengthLeavesTheProgressAtZero)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE1);  // the box shows at once
    Server files;
    const QByteArray body = QByteArray(64 * 1024, 'x') + "streamed to the end";
    Server::Response open = Server::Response::text(body);
    open.behaviour = Server::Behaviour::AnswerWithoutLength;
    open.holdAfter = 48 * 1024;
    files.setDefaultResponse(open);
    download(files.url(QStringLiteral("/s")), QStringLiteral("s.txt"));
    ASSERT_TRUE(files.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kComesWithinMs));
    auto* bar = qobject_cast<QProgressBar*>(ZeltoUtils::progressBox()->accessoryView());
    ASSERT_TRUE(bar);
    EXPECT_LE(bar->value(), 0);  // an empty bar
    files.releaseHeldBodies();
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[ok]"); }, kComesWithinMs));
    EXPECT_LE(bar->value(), 0);  // an empty bar
    EXPECT_EQ(contentOf(downloads() + QStringLiteral("/s.txt")), body);
}

// A server that takes the request and never answers: the progress box is up
// while it is silent, and at the time-out the download fails with a Persian
// reason, not the network stack's English.
TEST_F(DownloadTest, AServerThatHangsShowsTheBoxThenFailsInPersian)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE1);  // the box shows at once
    NorvikRequestSender::setDefaultTimeoutMs(1500);
    Server files;
    Server::Response silent;
    silent.behaviour = Server::Behaviour::NeverAnswer;
    files.setDefaultResponse(silent);
    download(files.url(QStringLiteral("/hangs")), QStringLiteral("h.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible(); }, kComesWithinMs));
    EXPECT_TRUE(log().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log() == QStringLiteral("[no]"); }, kComesWithinMs));
    EXPECT_EQ(path(), DownloadManager::kTimedOutMessage);
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    EXPECT_TRUE(downloadedFiles().isEmpty());
}

// With the progress box turned off the wait box stands in for it, from the
// start of the download; its cancel button stops the download: no signal,
// no file, and the rest of the body, when it comes, is not written.
TEST_F(DownloadTest, TheWaitBoxStandsInAndCancels)
{
    MobileSettings::getInstance().setProgramType(MobileSettings::PROGRAM_BRINDLE1);
    MobileSettings::getInstance().setShowProgressBar(0);
    Server files;
    Server::Response held = Server::Response::bytes(QByteArray(400, 'x'), "application/octet-stream");
    held.holdAfter = 0;
    files.setDefaultResponse(held);
    download(files.url(QStringLiteral("/big")), QStringLiteral("big.bin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ZeltoUtils::waitBox() && ZeltoUtils::waitBox()->isVisible(); }, kComesWithinMs));
    EXPECT_FALSE(ZeltoUtils::progressBox() && ZeltoUtils::progressBox()->isVisible());

    QTest::mouseClick(ZeltoUtils::waitBox()->buttonAtIndex(0), Qt::LeftButton);
    EXPECT_FALSE(ZeltoUtils::boxesShownOrDue());
    files.releaseHeldBodies();
    files.setDefaultResponse(Server::Response::text("small"));
    download(files.url(QStringLiteral("/small")), QStringLiteral("small.txt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(log(), QStringLiteral("[ok]"));
    EXPECT_EQ(downloadedFiles(), QStringList { "small.txt" });
}

// With http_proxy naming a forward proxy, a download from a host that only
// the proxy resolves arrives through it, whole, in an absolute-form request;
// one cut short on its way fails and leaves no file, as a straight one does.
TEST_F(DownloadCutTest, ADownloadGoesThroughTheProxyTheEnvironmentNames)
{
    Server files(Server::Threading::OwnThread);
    files.setResponse("/file", answer(Server::Behaviour::Answer));
    Server::Response cut = answer(Server::Behaviour::AnswerChunked);
    cut.cutAfter = 5 * 4096;
    files.setResponse("/cut", cut);
    LoopbackForwardProxy proxy;
    proxy.addHost(QStringLiteral("files.brindle.test"), files.port());
    const ProxyEnvironment environment({ { "http_proxy", proxy.url() } });
    const QString host = QStringLiteral("http://files.brindle.test:%1").arg(files.port());

    download(host + QStringLiteral("/file"), QStringLiteral("file.bin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
    EXPECT_EQ(log(), QStringLiteral("[ok]")) << path().toStdString();
    EXPECT_TRUE(contentOf(downloads() + QStringLiteral("/file.bin")) == body());

    clearDownloadsAndLog();
    download(host + QStringLiteral("/cut"), QStringLiteral("cut.bin"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log().isEmpty(); }, kComesWithinMs));
    EXPECT_EQ(log(), QStringLiteral("[no]"));
    EXPECT_TRUE(downloadedFiles().isEmpty()) << downloadedFiles().join(u' ').toStdString();

    EXPECT_EQ(proxy.relayed().join('\n').toStdString(),
        ("GET " + host + "/file HTTP/1.1\nGET " + host + "/cut HTTP/1.1").toStdString());
    EXPECT_EQ(proxy.refused().join('\n').toStdString(), "");
}
