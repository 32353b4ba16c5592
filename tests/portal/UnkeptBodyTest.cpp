// A body the app does not keep never holds a request up: every kind of
// request that reads through the bounded buffer (a download, and each kind
// the sender makes: a text with a GET or a POST, a SOAP call, the
// catalogue's list, the launch check, an install's part, a picture) decides
// as soon as its status does, however far past the buffer the body of a
// redirect or a refusal runs. A followed redirect brings the new place's
// answer whole. A 3xx that names no place to go and a refusal fail a
// download and bring no picture; to the sender's other kinds their body is
// the answer, and it comes whole.
//
// Every time-out is twice as long as the wait for the decision: a request
// whose unread body fills the buffer waits for its time-out, so only one
// that decides at its status is done in time.
#include "PortalCommandFixture.h"

#include "engine/ApplicationNetwork.h"
#include "portal/DownloadManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/RequestKinds.h"
#include "support/SolidTile.h"
#include "support/Waits.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <string>

namespace {

using Server = LoopbackHttpServer;

constexpr int kDecidesWithinMs = kComesWithinMs;
constexpr int kTimeOutMs = 2 * kDecidesWithinMs;
const QSize kPictureSize(5, 4);

// Numbered lines of text, far past what the network stack holds for the app
// to read: a body short of a line or out of order is not taken for it.
QByteArray bodyPastTheBuffer()
{
    const qsizetype size = 8 * ApplicationNetwork::kReadBufferSize;
    QByteArray body;
    body.reserve(size + 64);
    for (int line = 0; body.size() < size; ++line)
        body += "line " + QByteArray::number(line) + " of a body far longer than the read buffer\n";
    return body;
}

struct Status {
    const char* name;
    int code;
    bool followed;  // it names the new place as its Location
    const char* persianCode;  // as a failed download tells it
};

const Status kStatuses[] = {
    { "moved for good", 301, true, "۳۰۱" },
    { "found", 302, true, "۳۰۲" },
    { "see other", 303, true, "۳۰۳" },
    { "a temporary redirect", 307, true, "۳۰۷" },
    { "a permanent redirect", 308, true, "۳۰۸" },
    { "multiple choices, with no place to go", 300, false, "۳۰۰" },
    { "found, with no place to go", 302, false, "۳۰۲" },
    { "not found", 404, false, "۴۰۴" },
    { "a server error", 500, false, "۵۰۰" },
};

class UnkeptBodyTest : public PortalCommandTest {
protected:
    void SetUp() override
    {
        PortalCommandTest::SetUp();
        NorvikRequestSender::setDefaultTimeoutMs(kTimeOutMs);
        NorvikRequestSender::setImageFetchTimeoutMs(kTimeOutMs);
        action = start(QStringLiteral(
            "<workflow><workflowActions><action stateId='0'><vars><v name='$path' type='string'/>"
            "<v name='$log' type='string'/></vars><onSignals>"
            "<a name='landed'><doCommand><setStringValue variable='$log'><p value='landed'/></setStringValue></doCommand></a>"
            "<a name='failed'><doCommand><setStringValue variable='$log'><p value='failed'/></setStringValue></doCommand></a>"
            "</onSignals></action></workflowActions></workflow>"));
        ASSERT_TRUE(action);
        server.setResponse("/answer", Server::Response::text(newPlaceAnswer));
        server.setResponse("/picture", Server::Response::bytes(solidPng(kPictureSize, Qt::red), "image/png"));
    }
    void TearDown() override
    {
        NorvikRequestSender::setDefaultTimeoutMs(60 * 1000);
        NorvikRequestSender::setImageFetchTimeoutMs(20 * 1000);
        PortalCommandTest::TearDown();
    }

    // The status at "/unkept" with the long body, naming `place` when it is followed.
    void answerUnkeptWith(const Status& status, const QByteArray& place)
    {
        Server::Response response = Server::Response::text(longBody, status.code);
        if (status.followed)
            response.headers.append({ QByteArray("Location"), place });
        server.setResponse("/unkept", response);
    }

    void expectTheDownloadDecides(const Status& status)
    {
        answerUnkeptWith(status, "/answer");
        setText(QStringLiteral("$log"), QStringLiteral(""));
        runList(QStringLiteral("<systemCommand commandName='downloadWebAddress'><outputParams>"
                               "<p name='url' value='%1'/><p name='fileName' value='kept.txt'/>"
                               "<p name='callDownloadedSignal' value='landed'/><p name='callNoDownloadedSignal' value='failed'/>"
                               "<p name='resultPath' value='$path'/></outputParams></systemCommand>")
                    .arg(server.url(QStringLiteral("/unkept"))),
            action->getLocalVariableProvidor(), action);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !text(QStringLiteral("$log")).isEmpty(); }, kDecidesWithinMs));
        if (status.followed) {
            EXPECT_EQ(text(QStringLiteral("$log")), QStringLiteral("landed")) << text(QStringLiteral("$path")).toStdString();
            QFile file(text(QStringLiteral("$path")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), newPlaceAnswer);
            return;
        }
        const QString reason = DownloadManager::kNoFileMessage.arg(QString::fromUtf8(status.persianCode));
        EXPECT_EQ(text(QStringLiteral("$log")), QStringLiteral("failed"));
        EXPECT_EQ(text(QStringLiteral("$path")), reason) << text(QStringLiteral("$path")).toStdString();
    }

    // The picture is fetched inside start(), which the decision ends.
    void expectThePictureDecides(const RequestKind& kind, const Status& status)
    {
        answerUnkeptWith(status, "/picture");
        RecordingReceiver receiver;
        QPointer<NorvikRequestSender> sender = kind.make(server.url(QStringLiteral("/unkept")), &receiver);
        QElapsedTimer fetch;
        fetch.start();
        sender->start();
        EXPECT_LT(fetch.elapsed(), kDecidesWithinMs);
        ASSERT_FALSE(sender.isNull());
        if (status.followed)
            EXPECT_EQ(sender->responseImage().size(), kPictureSize);
        else
            EXPECT_TRUE(sender->responseImage().isNull());
        EXPECT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, kComesWithinMs));
    }

    // The sender ends once its receiver has its one answer: the new place's
    // after a followed redirect, and otherwise the long body itself.
    void expectTheSenderDecides(const RequestKind& kind, const Status& status)
    {
        answerUnkeptWith(status, "/answer");
        RecordingReceiver receiver;
        QPointer<NorvikRequestSender> sender = kind.make(server.url(QStringLiteral("/unkept")), &receiver);
        QSignalSpy failed(sender.data(), &NorvikRequestSender::failed);
        sender->start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return sender.isNull(); }, kDecidesWithinMs));
        EXPECT_EQ(failed.count(), 0);
        ASSERT_EQ(receiver.calls(), 1);
        const QByteArray got = receiver.answers.isEmpty() ? receiver.dataAnswers.first() : receiver.answers.first().toUtf8();
        const QByteArray& sent = status.followed ? newPlaceAnswer : longBody;
        EXPECT_EQ(got.size(), sent.size());
        EXPECT_TRUE(got == sent) << "the answer is not the one sent";
    }

    QString text(const QString& name) const { return textOf(action->getLocalVariableProvidor(), name); }
    void setText(const QString& name, const QString& value) const
    {
        action->getLocalVariableProvidor()->getVariable(name)->setStringValue(value);
    }

    const QByteArray newPlaceAnswer = QStringLiteral("پاسخ از جای تازه").toUtf8();
    const QByteArray longBody = bodyPastTheBuffer();
    // Answers from a thread of its own, as the picture blocks the test's.
    Server server { Server::Threading::OwnThread };
    std::shared_ptr<NorvikWorkflowAction> action;
};

} // namespace

TEST_F(UnkeptBodyTest, EveryKindDecidesAtTheStatusOfABodyPastTheBuffer)
{
    for (const Status& status : kStatuses) {
        {
            SCOPED_TRACE(std::string("a download, ") + status.name);
            expectTheDownloadDecides(status);
        }
        for (const RequestKind& kind : kRequestKinds) {
            SCOPED_TRACE(std::string(kind.name) + ", " + status.name);
            if (kind.picture)
                expectThePictureDecides(kind, status);
            else
                expectTheSenderDecides(kind, status);
        }
    }
}
