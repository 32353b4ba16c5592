// The sample portal server over real HTTP on a free loopback port: what it
// refuses as a real server would (a wrong or foreign token, a replayed or
// spent captcha, an over-long body, other methods, texts that are not SOAP
// calls), what it keeps of the captchas, how it goes on when its store is
// held by another program, the files it serves and refuses, and the program
// itself, which outlives an answer too large for its memory.
#include "server/PortalServer.h"
#include "server/PortalWebService.h"
#include "server/SoapRequest.h"

#include "StoreRows.h"

#include "gen/DataSourceDefinitionGenerator.h"
#include "support/Waits.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <sys/resource.h>

namespace {

// The status is 0 when no HTTP answer arrived, for example when the server closed the connection,
// because a missing status attribute reads as 0.
struct Answer {
    int status = 0;
    QByteArray body;
};

// The value goes in as raw text with no escaping, so a value holding markup stays markup:
// element("MobileNo", "09131234567") gives "<MobileNo>09131234567</MobileNo>".
QString element(const QString& name, const QString& value)
{
    return QStringLiteral("<%1>%2</%1>").arg(name, value);
}

// The parameters are spliced in as raw XML inside the method element, which sits in the tempuri
// namespace. The XML declaration in front is exactly 38 characters long, and RefusesWhatIsNoCall
// cuts it off by that count.
QByteArray envelope(const QString& method, const QString& parameters)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><SOAP-ENV:Envelope"
                          " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                          "<%1 xmlns=\"http://tempuri.org/\">%2</%1></SOAP-ENV:Body></SOAP-ENV:Envelope>")
        .arg(method, parameters)
        .toUtf8();
}

// Gives the text between the first open and the first close after it, or an empty QString when
// either is missing. For example, between("<a>xy</a>", "<a>", "</a>") finds start 0 and end 5 and
// returns mid(3, 2), which is "xy".
QString between(const QByteArray& text, const char* open, const char* close)
{
    const qsizetype start = text.indexOf(open);
    const qsizetype end = text.indexOf(close, start);
    if (start < 0 || end < 0)
        return QString();
    return QString::fromUtf8(text.mid(start + qstrlen(open), end - start - qstrlen(open)));
}

// Each test gets a fresh temporary state folder and a server listening on a port it picks. listen
// returns that port, and 0 means it failed, so the assertion in SetUp stops the test before any
// request is made.
class PortalServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(state.isValid());
        server = std::make_unique<PortalServer>(state.path(), PortalServer::defaultContentFolder());
        ASSERT_NE(server->listen(0), 0);
    }

    // Every request, GET included, carries the text/xml content type. The wait is skipped when the
    // reply has already finished before the spy existed. The reply belongs to the network
    // manager's event loop, so it is released with deleteLater rather than deleted at once.
    Answer send(const QByteArray& verb, const QString& path, const QByteArray& body = {})
    {
        QNetworkRequest request(QUrl(server->url(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        QNetworkReply* reply = network.sendCustomRequest(request, verb, body);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        EXPECT_TRUE(reply->isFinished() || finished.wait(kComesWithinMs));
        Answer answer { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll() };
        reply->deleteLater();
        return answer;
    }
    Answer post(const QString& path, const QString& method, const QString& parameters)
    {
        return send("POST", path, envelope(method, parameters));
    }

    // A token for the number, by the captcha handshake.
    QString tokenFor(const QString& mobileNo)
    {
        // The captcha's answer is read straight from the server's store instead of from the
        // picture. If any step fails, between yields an empty key or token, so callers check the
        // token's length.
        const Answer captcha = post("/MobileService.asmx", "GetCaptcha", element("MobileNo", mobileNo));
        const QString key = between(captcha.body, "<CaptchaKey>", "</CaptchaKey>");
        const Answer checked = post("/MobileService.asmx", "CheckCaptcha",
            element("CaptchaKey", key) + element("MobileNo", mobileNo) + element("CaptchaVal", server->store().captcha(key)->answer));
        return between(checked.body, "<CheckCaptchaResult>", "</CheckCaptchaResult>");
    }

    // This is declared before the server, so the server, and with it the store, is destroyed
    // before the temporary folder is removed.
    QTemporaryDir state;
    std::unique_ptr<PortalServer> server;
    QNetworkAccessManager network;
};

// This is the number most calls use; 09120000000 stands for "another number" wherever the binding
// to a number is checked.
const QString kNumber = QStringLiteral("09131234567");

} // namespace

// Refusals of a SOAP call come back as HTTP 200 with the reason in ErrorMessage, and a served call
// has an empty <ErrorMessage />. So each case checks which of the two forms the body holds, and
// the status is the same either way.
TEST_F(PortalServerTest, MethodsNeedTheTokenOfThatNumber)
{
    const QString token = tokenFor(kNumber);
    ASSERT_EQ(token.size(), 32);
    struct Case {
        const char* what;
        QString mobileNo;
        QString licenceKey;
        bool served;
    };
    // Only the first case pairs the number with its own token. A wrong length, an empty token and
    // a token issued for another number are all refused with the same message.
    const Case cases[] = {
        { "the number's token", kNumber, token, true },
        { "no token", kNumber, "", false },
        { "a made-up token", kNumber, QString(32, QLatin1Char('a')), false },
        { "another number", "09120000000", token, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = post("/MobileService.asmx", "GetBillInfo",
            element("BillId", "3333333333") + element("MobileNo", c.mobileNo) + element("licenceKey", c.licenceKey));
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body.contains("<ErrorMessage />"), c.served) << answer.body.toStdString();
        // The message is matched as a prefix of the ErrorMessage text, so any further wording
        // after the constant does not matter.
        EXPECT_EQ(answer.body.contains(("<ErrorMessage>" + PortalWebService::kTokenNeeded).toUtf8()), !c.served);
    }
    // With a valid token, an unknown bill id gets its own not-found message, which shows that the
    // token check passed and the lookup then failed.
    const Answer unknown = post("/MobileService.asmx", "GetBillInfo",
        element("BillId", "999") + element("MobileNo", kNumber) + element("licenceKey", token));
    EXPECT_TRUE(unknown.body.contains(QStringLiteral("<ErrorMessage>قبضی با این شناسه یافت نشد.</ErrorMessage>").toUtf8()));
}

// A captcha answers once: the right code twice, or the right code after a
// wrong one, or for another number, is refused.
TEST_F(PortalServerTest, ACaptchaIsAnsweredOnce)
{
    const auto newCaptcha = [&] {
        const Answer captcha = post("/MobileService.asmx", "GetCaptcha", element("MobileNo", kNumber));
        // The result is the picture in base64, and "iVBOR" is how the PNG file signature begins
        // once encoded.
        EXPECT_TRUE(captcha.body.contains("<GetCaptchaResult>iVBOR")) << "a PNG";
        return between(captcha.body, "<CaptchaKey>", "</CaptchaKey>");
    };
    const auto check = [&](const QString& key, const QString& mobileNo, const QString& code) {
        return post("/MobileService.asmx", "CheckCaptcha",
            element("CaptchaKey", key) + element("MobileNo", mobileNo) + element("CaptchaVal", code)).body;
    };
    // A replay, a code sent after a wrong one, a code sent for another number and an unknown key
    // all get this one message; the checks below do not tell them apart.
    const QString gone = PortalWebService::kCaptchaGone;

    const QString key = newCaptcha();
    const QString code = server->store().captcha(key)->answer;
    EXPECT_TRUE(check(key, kNumber, code).contains("<CheckCaptchaResult>"));
    EXPECT_TRUE(QString::fromUtf8(check(key, kNumber, code)).contains(gone)) << "replayed";

    const QString spent = newCaptcha();
    const QString right = server->store().captcha(spent)->answer;
    // This always differs from the right code: if the answer is "00000", the wrong code becomes
    // "11111".
    const QString wrong = right == "00000" ? "11111" : "00000";
    EXPECT_TRUE(QString::fromUtf8(check(spent, kNumber, wrong)).contains(PortalWebService::kWrongCode));
    EXPECT_TRUE(QString::fromUtf8(check(spent, kNumber, right)).contains(gone)) << "after a wrong code";

    const QString other = newCaptcha();
    // This sends the right code with another number. The captcha is bound to the number it was
    // issued for, and this attempt spends it as well.
    EXPECT_TRUE(QString::fromUtf8(check(other, "09120000000", server->store().captcha(other)->answer)).contains(gone));
    EXPECT_TRUE(QString::fromUtf8(check("no-such-key", kNumber, "12345")).contains(gone));
}

// The captcha-in-call endpoint: the code with the call gives a token bound to
// the captcha, and the call again with the token in the code's place is served.
TEST_F(PortalServerTest, CaptchaInCallEndpoint)
{
    // This endpoint's GetCaptcha takes a picture size instead of a number, so the captcha here is
    // bound to no phone number.
    const Answer captcha = post("/v1/MobileService.asmx", "GetCaptcha", element("width", "222") + element("height", "111"));
    const QString key = between(captcha.body, "<CaptchaKey>", "</CaptchaKey>");
    const QString code = server->store().captcha(key)->answer;
    // An empty licenceKey with no captcha fields is refused with the token-needed message.
    const QString call = element("BillId", "4444444444") + element("licenceKey", "");
    EXPECT_TRUE(post("/v1/MobileService.asmx", "GetBillInfo", call).body.contains(
        ("<ErrorMessage>" + PortalWebService::kTokenNeeded).toUtf8()));

    // With the key and the code added, the bill call answers as a captcha check: a
    // CheckCaptchaResponseResponse element that carries the new token instead of the bill.
    const Answer checked = post("/v1/MobileService.asmx", "GetBillInfo",
        call + element("CaptchaKey", key) + element("CaptchaVal", code));
    EXPECT_TRUE(checked.body.contains("<ns1:CheckCaptchaResponseResponse")) << checked.body.toStdString();
    const QString token = between(checked.body, "<CheckCaptchaResult>", "</CheckCaptchaResult>");
    ASSERT_EQ(token.size(), 32);
    // The token goes in CaptchaVal where the code went, under the same key, so the token is bound
    // to that captcha.
    const Answer served = post("/v1/MobileService.asmx", "GetBillInfo",
        call + element("CaptchaKey", key) + element("CaptchaVal", token));
    EXPECT_TRUE(served.body.contains("<ErrorMessage />")) << served.body.toStdString();
    EXPECT_TRUE(served.body.contains(QStringLiteral("<Kind>تلفن</Kind>").toUtf8()));
    // The first answer spent the captcha, so its code is refused now even though the token it
    // produced still serves.
    const Answer replayed = post("/v1/MobileService.asmx", "GetBillInfo",
        call + element("CaptchaKey", key) + element("CaptchaVal", code));
    EXPECT_TRUE(QString::fromUtf8(replayed.body).contains(PortalWebService::kCaptchaGone));
}

// An answered captcha leaves the store, right or wrong, on both endpoints; a
// number longer than a phone number's gets no captcha.
TEST_F(PortalServerTest, AnsweredCaptchasLeaveTheStore)
{
    const QString file = state.filePath(PortalServer::kStoreFileName);
    // Solving the captcha through tokenFor leaves no captcha rows behind.
    ASSERT_EQ(tokenFor(kNumber).size(), 32);
    EXPECT_EQ(storeRows(file, "captchas"), 0) << "solved";

    const QString key = between(post("/MobileService.asmx", "GetCaptcha", element("MobileNo", kNumber)).body, "<CaptchaKey>", "</CaptchaKey>");
    const QString wrong = server->store().captcha(key)->answer == "00000" ? "11111" : "00000";
    EXPECT_EQ(storeRows(file, "captchas"), 1);
    post("/MobileService.asmx", "CheckCaptcha", element("CaptchaKey", key) + element("MobileNo", kNumber) + element("CaptchaVal", wrong));
    // A wrong code removes the captcha just as a right one does.
    EXPECT_EQ(storeRows(file, "captchas"), 0) << "spent";

    // Empty parameters are enough for the second endpoint's GetCaptcha.
    const QString inCall = between(post("/v1/MobileService.asmx", "GetCaptcha", "").body, "<CaptchaKey>", "</CaptchaKey>");
    const Answer checked = post("/v1/MobileService.asmx", "GetBillInfo",
        element("BillId", "4444444444") + element("CaptchaKey", inCall) + element("CaptchaVal", server->store().captcha(inCall)->answer));
    EXPECT_TRUE(checked.body.contains("<CheckCaptchaResult>")) << checked.body.toStdString();
    EXPECT_EQ(storeRows(file, "captchas"), 0) << "solved in the call";

    // Sixteen digits are refused with the wrong-number message and store no captcha, while fifteen
    // are accepted, so fifteen characters is the longest number that gets a captcha.
    const Answer tooLong = post("/MobileService.asmx", "GetCaptcha", element("MobileNo", QString(16, QLatin1Char('9'))));
    EXPECT_TRUE(QString::fromUtf8(tooLong.body).contains("<ErrorMessage>" + PortalWebService::kWrongNumber)) << tooLong.body.toStdString();
    EXPECT_FALSE(tooLong.body.contains("<GetCaptchaResult>"));
    EXPECT_EQ(storeRows(file, "captchas"), 0);
    EXPECT_TRUE(post("/MobileService.asmx", "GetCaptcha", element("MobileNo", QString(15, QLatin1Char('9')))).body.contains("<GetCaptchaResult>"));
    // There are two tokens: one from tokenFor and one from solving the captcha in the call. The
    // wrong code issued none.
    EXPECT_EQ(storeRows(file, "tokens"), 2);
}

// Another program holding the store file (a reader, a backup) makes the calls
// that need it fail with a server fault at once, since waiting for the file
// would hold every connection of the server; the server goes on, and the same
// calls succeed once the file is free.
TEST_F(PortalServerTest, ACallTheStoreCannotServeGetsAServerFault)
{
    // The check's parameters, including the answer read from the store, are built before the file
    // is held.
    const QString key = between(post("/MobileService.asmx", "GetCaptcha", element("MobileNo", kNumber)).body, "<CaptchaKey>", "</CaptchaKey>");
    const QString check = element("CaptchaKey", key) + element("MobileNo", kNumber) + element("CaptchaVal", server->store().captcha(key)->answer);
    {
        // A separate connection opens the same store file and takes an exclusive transaction, the
        // way another program would hold it.
        SqliteConnection holder(state.filePath(PortalServer::kStoreFileName));
        ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));
        // Answered at once, the calls take a few milliseconds each, tens on a
        // busy machine; a wait of a fifth of a second or more on the file
        // before each fault would pass the bound.
        constexpr int kRounds = 5;
        // 5 rounds × 2 calls × 200 ms gives a bound of 2000 ms, which the ten refused calls must
        // stay under together, an average below 200 ms each.
        constexpr qint64 kBoundMs = kRounds * 2 * 200;
        QElapsedTimer elapsed;
        elapsed.start();
        for (int round = 0; round < kRounds; ++round) {
            for (const char* method : { "GetCaptcha", "CheckCaptcha" }) {
                SCOPED_TRACE(method);
                // GetCaptcha gets the number, and CheckCaptcha gets the prepared right answer for
                // the captcha issued before the hold.
                const Answer refused = post("/MobileService.asmx", method, method == QLatin1String("GetCaptcha") ? element("MobileNo", kNumber) : check);
                EXPECT_EQ(refused.status, 500);
                EXPECT_TRUE(refused.body.contains("<faultcode>soap:Server</faultcode>")) << refused.body.toStdString();
            }
        }
        EXPECT_LT(elapsed.elapsed(), kBoundMs) << "the calls waited for the file";
        // The rollback ends the transaction, and leaving the scope closes the holder's connection,
        // so the file is free for the calls below.
        holder.rollback();
    }
    // The same right answer now succeeds, so the refused CheckCaptcha calls during the hold did
    // not spend the captcha.
    EXPECT_TRUE(post("/MobileService.asmx", "CheckCaptcha", check).body.contains("<CheckCaptchaResult>"));
    EXPECT_TRUE(post("/MobileService.asmx", "GetCaptcha", element("MobileNo", kNumber)).body.contains("<GetCaptchaResult>"));
}

TEST_F(PortalServerTest, RefusesWhatIsNoCall)
{
    // The number alone is maxBodyBytes long, so the envelope around it pushes the body past the
    // limit.
    const QByteArray tooLong = envelope("GetCaptcha", element("MobileNo", QString(GuardedTcpServer::Limits().maxBodyBytes, QLatin1Char('9'))));
    // mid(38) drops the 38-character XML declaration, and a declaration with a document type and
    // an entity takes its place.
    const QByteArray withDoctype = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"9\">]>" + envelope("GetCaptcha", "").mid(38);
    // Only the method's namespace is swapped; the envelope stays well formed.
    const QByteArray otherNamespace = QByteArray(envelope("GetCaptcha", "")).replace("http://tempuri.org/", "urn:other");
    struct Case {
        const char* what;
        QByteArray verb;
        QString path;
        QByteArray body;
        int status;
    };
    // Texts that cannot be read as a SOAP envelope get 400. Well-formed envelopes naming an
    // unknown method, a foreign namespace, or CheckCaptcha on the second endpoint get 500. A wrong
    // path gets 404 and a wrong verb gets 405.
    const Case cases[] = {
        { "over-long body", "POST", "/MobileService.asmx", tooLong, 413 },
        { "GET", "GET", "/MobileService.asmx", {}, 405 },
        { "not XML", "POST", "/MobileService.asmx", "GetCaptcha please", 400 },
        { "no envelope", "POST", "/MobileService.asmx", "<GetCaptcha xmlns=\"http://tempuri.org/\"/>", 400 },
        { "a document type", "POST", "/MobileService.asmx", withDoctype, 400 },
        { "another namespace", "POST", "/MobileService.asmx", otherNamespace, 500 },
        { "unknown method", "POST", "/MobileService.asmx", envelope("DropTables", ""), 500 },
        { "CheckCaptcha on the second protocol", "POST", "/v1/MobileService.asmx", envelope("CheckCaptcha", ""), 500 },
        { "unknown path", "POST", "/Other.asmx", envelope("GetCaptcha", ""), 404 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(send(c.verb, c.path, c.body).status, c.status);
    }
}

TEST_F(PortalServerTest, ServesOnlyTheFilesOfItsDownloadsFolder)
{
    const Answer guide = send("GET", "/Downloads/isfahan-guide.txt");
    EXPECT_EQ(guide.status, 200);
    EXPECT_TRUE(QString::fromUtf8(guide.body).startsWith(QStringLiteral("راهنمای کوتاه گردشگری اصفهان")));
    // Encoded "../" in either form, the folder itself, and city.json, which lives in the content
    // folder outside Downloads, are all answered 404.
    for (const char* path : { "/Downloads/no-such.txt", "/Downloads/..%2Fcity.json", "/Downloads/%2E%2E%2Fcity.json",
             "/Downloads/", "/city.json" })
        EXPECT_EQ(send("GET", QString::fromLatin1(path)).status, 404) << path;
    EXPECT_EQ(send("POST", "/Downloads/isfahan-guide.txt", "x").status, 405);
}

// The text of a part as the catalogue stream writes it: an int32 count, then
// the units, one above their value at even positions and one below at odd ones.
QString unscrambled(const QByteArray& part)
{
    // Fewer than the four bytes of the count give a marker text, so a comparison with a real file
    // fails visibly.
    if (part.size() < 4)
        return QStringLiteral("<short>");
    const qint32 count = qFromLittleEndian<qint32>(part.constData());
    // The size must match the count exactly; for a count of 3 that is 4 + 2×3 = 10 bytes. The
    // qint64 keeps 2×count from overflowing for a large count.
    if (part.size() != 4 + 2 * qint64(count))
        return QStringLiteral("<wrong length>");
    QString text;
    for (qint32 i = 0; i < count; ++i) {
        const quint16 unit = qFromLittleEndian<quint16>(part.constData() + 4 + 2 * i);
        // This undoes the stream's shift. A unit of 0x0042 at position 0 gives 0x0041 and at
        // position 1 gives 0x0043. The quint16 cast wraps a 0 at an even position to 0xFFFF.
        text.append(QChar(quint16(i % 2 == 0 ? unit - 1 : unit + 1)));
    }
    return text;
}

QString sourceText(const QString& name)
{
    // This reads from the data folder fixed at build time, and gives an empty QString when the
    // file cannot be opened.
    QFile file(QStringLiteral(BRINDLE_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The first-level entries of a list document, each as its child elements' texts.
QList<QHash<QString, QString>> entriesOf(const QByteArray& document)
{
    QList<QHash<QString, QString>> entries;
    QXmlStreamReader xml(document);
    // The root element is skipped; each of its children becomes one entry, keyed by the names of
    // that child's elements. When a name repeats, insert keeps the last text.
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            QHash<QString, QString> entry;
            while (xml.readNextStartElement())
                entry.insert(xml.name().toString(), xml.readElementText());
            entries.append(entry);
        }
    }
    // A parse error fails the calling test but still returns the entries read so far.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

TEST_F(PortalServerTest, ServesTheCatalogueOfTheSampleDataSet)
{
    const Answer list = send("GET", "/Systems/ServiceList.aspx");
    ASSERT_EQ(list.status, 200);
    QHash<QString, QString> versions;
    for (const auto& entry : entriesOf(list.body)) {
        versions.insert(entry.value("id"), entry.value("version"));
        // Every listed service runs kernel 3 and has a description.
        EXPECT_EQ(entry.value("runningKernel"), QStringLiteral("3"));
        EXPECT_FALSE(entry.value("description").isEmpty());
    }
    const QJsonArray shipped = QJsonDocument::fromJson(sourceText("services.json").toUtf8()).object().value("services").toArray();
    ASSERT_FALSE(shipped.isEmpty());
    for (const QJsonValue& service : shipped) {
        const QString id = QString::number(service.toObject().value("id").toInt());
        // Each shipped service is listed with its shipped version, except 1004, which is expected
        // at 1.1.
        EXPECT_EQ(versions.value(id), id == u"1004" ? QStringLiteral("1.1") : service.toObject().value("version").toString()) << id.toStdString();
    }
    EXPECT_EQ(versions.value("2001"), QStringLiteral("1.0"));
    // The size check makes 2001 the only listed service that is not among the shipped ones.
    EXPECT_EQ(versions.size(), shipped.size() + 1);

    // The texts go scrambled, the data sources as the generator writes them.
    EXPECT_EQ(unscrambled(send("GET", "/Systems/ServiceList.aspx?contentType=2&id=2001").body), sourceText("catalogue/p2001.xml"));
    EXPECT_EQ(unscrambled(send("GET", "/Systems/ServiceList.aspx?contentType=3&id=2001").body), sourceText("catalogue/w2001.xml"));
    EXPECT_EQ(unscrambled(send("GET", "/Systems/ServiceList.aspx?contentType=3&id=1004").body), sourceText("catalogue/w1004.xml"));
    EXPECT_EQ(unscrambled(send("GET", "/Systems/ServiceList.aspx?contentType=2&id=1002").body), sourceText("services/p1002.xml"));
    // Content type 1 is not scrambled: it must equal, byte for byte, what the generator writes
    // from 2001's JSON definitions.
    EXPECT_EQ(send("GET", "/Systems/ServiceList.aspx?contentType=1&id=2001").body,
        writeDataSourceDefinitions(dataSourceDefinitionsFromJson(
            QJsonDocument::fromJson(sourceText("catalogue/d2001.json").toUtf8()).object())));

    // Content type 0 gives the attributes of the one service asked for, with its icon in base64,
    // which must decode to an image.
    const auto attributes = entriesOf(send("GET", "/Systems/ServiceList.aspx?contentType=0&id=2001").body);
    ASSERT_EQ(attributes.size(), 1);
    EXPECT_EQ(attributes.first().value("id"), QStringLiteral("2001"));
    EXPECT_EQ(attributes.first().value("showPlace"), QStringLiteral("7"));
    EXPECT_EQ(attributes.first().value("description"), QStringLiteral("پارک‌های شهر"));
    EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(attributes.first().value("Icon").toLatin1())).isNull());

    const Answer groups = send("GET", "/Systems/Systems/AndroidGroupsList.xml");
    ASSERT_EQ(groups.status, 200);
    QStringList ids;
    for (const auto& group : entriesOf(groups.body)) {
        ids << group.value("id");
        EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(group.value("pic").toLatin1())).isNull());
    }
    // The groups come in this order, seven of them, each with a picture that decodes.
    EXPECT_EQ(ids, QStringList({ "1", "2", "3", "4", "5", "6", "7" }));

    // An unknown content type, an unknown id, a missing id and a content type that is not a number
    // all get 404 with the body "invalid".
    for (const char* refused : { "/Systems/ServiceList.aspx?contentType=9&id=2001", "/Systems/ServiceList.aspx?contentType=0&id=999",
             "/Systems/ServiceList.aspx?contentType=0", "/Systems/ServiceList.aspx?id=2001&contentType=x" }) {
        const Answer answer = send("GET", QString::fromLatin1(refused));
        EXPECT_EQ(answer.status, 404) << refused;
        EXPECT_EQ(answer.body, QByteArray("invalid")) << refused;
    }
    EXPECT_EQ(send("POST", "/Systems/ServiceList.aspx", "x").status, 405);
}

TEST(SoapRequestTest, ReadsTheMethodAndItsParametersInOrder)
{
    // The parameters mix a repeated name, an escaped ampersand and an empty element.
    const auto call = SoapRequest::parse(envelope("M", "<a>1</a><b>x &amp; y</b><a>2</a><c/>"));
    ASSERT_TRUE(call);
    EXPECT_EQ(call->method(), "M");
    EXPECT_EQ(call->methodNamespace(), "http://tempuri.org/");
    // Both "a" elements are kept, so the count is 4, although value gives only the last one.
    EXPECT_EQ(call->parameters().size(), 4);
    EXPECT_EQ(call->value("a"), "2") << "the last of a name";
    EXPECT_EQ(call->value("b"), "x & y");
    // An empty element reads as an empty value, while an absent name reads as a null QString, so
    // callers can tell the two apart.
    EXPECT_EQ(call->value("c"), "");
    EXPECT_TRUE(call->value("d").isNull());
    // Cutting the last five bytes breaks the closing tags, and parse then gives nothing.
    EXPECT_FALSE(SoapRequest::parse(envelope("M", "<a>1</a>").chopped(5)));
}

namespace {

// Starts the program on a port it picks; the address it says it listens on,
// or empty when it says nothing of the kind.
QString startProgram(QProcess& program, const QString& state)
{
    // Port 0 lets the program pick its own port; the path of the program is fixed at build time.
    program.start(QStringLiteral(BRINDLE_SERVER_PATH), { "--port", "0", "--state", state });
    if (!program.waitForStarted(kComesWithinMs))
        return QString();
    // A busy machine may take many seconds to start a Qt program.
    QByteArray said;
    // Output is read until a newline arrives, the deadline passes or the program stops. Each wait
    // lasts at most a second, so an exit is noticed within a second.
    const QDeadlineTimer deadline(kComesWithinMs);
    while (!said.contains('\n') && !deadline.hasExpired() && program.state() == QProcess::Running) {
        if (program.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 1000))))
            said += program.readAllStandardOutput();
    }
    // This catches output written just before the program stopped.
    said += program.readAllStandardOutput();
    if (!said.startsWith("listening on http://127.0.0.1:")) {
        // The failure records whatever the program did say, while the empty return lets the
        // caller's assertion stop the test.
        ADD_FAILURE() << said.toStdString();
        return QString();
    }
    // This strips "listening on " and the line break. Callers append paths with no leading slash,
    // so the address is taken to end in one.
    return QString::fromUtf8(said.mid(qstrlen("listening on ")).trimmed());
}

} // namespace

// The program: listens on the port it is given (or one it picks), says where,
// and serves.
TEST(PortalServerProgramTest, ListensOnLoopbackAndServes)
{
    QTemporaryDir state;
    QProcess program;
    const QString base = startProgram(program, state.path());
    ASSERT_FALSE(base.isEmpty());

    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(base + "Downloads/isfahan-guide.txt")));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    ASSERT_TRUE(finished.wait(kComesWithinMs));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // The reply has finished, so it is deleted at once instead of waiting for the event loop.
    delete reply;
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(kComesWithinMs));

    QProcess refused;
    // 70000 is beyond the largest TCP port, 65535. The program must exit on its own with code 2
    // instead of listening.
    refused.start(QStringLiteral(BRINDLE_SERVER_PATH), { "--port", "70000", "--state", state.path() });
    ASSERT_TRUE(refused.waitForFinished(kComesWithinMs));
    EXPECT_EQ(refused.exitCode(), 2);
}

// The program on its own, with none of the app's fonts mapped: the groups
// it hands out are the shipped pictures, drawn alike, so that a launch after
// the groups were refreshed from it shows the buttons the first launch showed.
TEST(PortalServerProgramTest, HandsOutTheShippedGroupPicturesUnchanged)
{
    QTemporaryDir state;
    QProcess program;
    const QString base = startProgram(program, state.path());
    ASSERT_FALSE(base.isEmpty());

    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(base + "Systems/Systems/AndroidGroupsList.xml")));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    ASSERT_TRUE(reply->isFinished() || finished.wait(kComesWithinMs));
    const QByteArray groups = reply->readAll();
    delete reply;
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(kComesWithinMs));

    int shipped = 0;
    for (const auto& group : entriesOf(groups)) {
        // Groups with no shipped picture file are skipped and not compared.
        const QString file = QStringLiteral(BRINDLE_SAMPLE_DIR "/i%1.png").arg(group.value("id"));
        if (!QFile::exists(file))
            continue;
        ++shipped;
        const QImage served = QImage::fromData(QByteArray::fromBase64(group.value("pic").toLatin1()));
        // Both images are converted to one pixel format, so only the pixels are compared, not how
        // each file stored them.
        const bool same = served.convertToFormat(QImage::Format_ARGB32) == QImage(file).convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(same) << "group " << group.value("id").toStdString() << " is drawn otherwise than shipped";
    }
    // Six of the seven served groups have a shipped picture.
    EXPECT_EQ(shipped, 6);
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, while Clang reports the sanitizer through __has_feature.
#define BRINDLE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDLE_ASAN 1
#endif
#endif

// The program under a bound on its address space, asked for a download file
// larger than that bound: the connection that asked is closed, and the program
// goes on serving.
TEST(PortalServerProgramTest, AnAnswerTooLargeForMemoryEndsOnlyItsConnection)
{
#ifdef BRINDLE_ASAN
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the bound allows";
#endif
    // 3 << 30 bytes is 3 GiB of address space.
    constexpr rlim_t kAddressBound = rlim_t(3) << 30;
    QTemporaryDir state;
    QTemporaryDir content;
    // The program gets its own content folder: city.json copied from the default one, and a
    // Downloads folder holding the files below.
    ASSERT_TRUE(QFile::copy(PortalServer::defaultContentFolder() + "/city.json", content.filePath("city.json")));
    ASSERT_TRUE(QDir(content.path()).mkdir("Downloads"));
    QFile huge(content.filePath("Downloads/huge.bin"));
    // A sparse file: it takes no room on the disk.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(kAddressBound) + (qint64(1) << 30)));
    huge.close();
    ASSERT_TRUE(QFile::copy(PortalServer::defaultContentFolder() + "/Downloads/isfahan-guide.txt",
        content.filePath("Downloads/guide.txt")));

    QProcess program;
    // The modifier runs in the child before the program starts. It sets the soft and hard limits
    // alike, so the program cannot raise its bound.
    program.setChildProcessModifier([] {
        const rlimit bound { kAddressBound, kAddressBound };
        setrlimit(RLIMIT_AS, &bound);
    });
    program.start(QStringLiteral(BRINDLE_SERVER_PATH), { "--port", "0", "--state", state.path(), "--content", content.path() });
    ASSERT_TRUE(program.waitForStarted(kComesWithinMs));
    // Each wait lasts up to kComesWithinMs and the loop has no overall deadline, so a silent but
    // running program can hold it for several such waits.
    QByteArray said;
    while (!said.contains('\n') && program.waitForReadyRead(kComesWithinMs))
        said += program.readAllStandardOutput();
    ASSERT_TRUE(said.startsWith("listening on http://127.0.0.1:")) << said.toStdString();
    const QString base = QString::fromUtf8(said.mid(qstrlen("listening on ")).trimmed());

    QNetworkAccessManager network;
    const auto get = [&](const QString& name) {
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(base + "Downloads/" + name)));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        EXPECT_TRUE(reply->isFinished() || finished.wait(kComesWithinMs));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return status;
    };
    // Status 0 means no HTTP answer came back at all, because the connection was closed.
    EXPECT_EQ(get("huge.bin"), 0) << "the connection closed with no answer";
    EXPECT_EQ(program.state(), QProcess::Running);
    // The same program still serves a small file from the same folder after the failed answer.
    EXPECT_EQ(get("guide.txt"), 200);
    program.terminate();
    EXPECT_TRUE(program.waitForFinished(kComesWithinMs));
}
