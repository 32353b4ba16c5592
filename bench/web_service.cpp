// 1,000 sequential calls of the portal's web service on loopback, against the
// sample portal server in the same process: each through the portal's client
// (Corvel0WebRequestManager, with the session's token: envelope built from
// the command's arguments, sent through NorvikRequestSender, the answer read
// for its markers and stored in the result variable), measured against the
// same SOAP POST sent and read with QNetworkAccessManager directly. The ratio
// is the client's own overhead over a bare round trip.
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikLocalVariableProvidor.h"
#include "engine/NorvikXMLUtils.h"
#include "foundation/MobileSettings.h"
#include "portal/Corvel0WebRequestManager.h"
#include "server/PortalServer.h"

#include "support/OffscreenApplication.h"
#include "support/PeerRatioReporter.h"

#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kCalls = 1000;
const QString kMobileNo = QStringLiteral("09131234567");

// Made in main and gone before the application is.
PortalServer* s_server = nullptr;

QString endpoint()
{
    return s_server->url(QStringLiteral("/MobileService.asmx"));
}

// The client, told when each answer has been handled.
class ChainedClient : public Corvel0WebRequestManager {
public:
    ChainedClient(std::shared_ptr<NorvikCommandRunner> runner, std::function<void()> next)
        : Corvel0WebRequestManager(std::move(runner))
        , m_next(std::move(next))
    {
    }
    void gotResponse(const QString& answer) override
    {
        Corvel0WebRequestManager::gotResponse(answer);
        m_next();
    }

private:
    std::function<void()> m_next;
};

void BM_Corvel0WebRequestManager(benchmark::State& state)
{
    auto scope = NorvikLocalVariableProvidor::init();
    scope->setVariable(QStringLiteral("$answer"), NorvikVariableValue::fromString(QStringLiteral("")));
    const auto list = NorvikXMLUtils::parseXMLFromString(QStringLiteral("<doCommand/>"));
    auto runner = NorvikCommandRunner::init(list, scope, nullptr, nullptr);
    const auto arguments = NorvikXMLUtils::parseXMLFromString(QStringLiteral(
        "<outputParams><p name='url' value='%1'/><p name='SOAPAction' value='http://tempuri.org/GetTodayEvents'/>"
        "<p name='methodName' value='GetTodayEvents'/><p name='resultVariable' value='$answer'/>"
        "<p name='resultSignalName' value='done'/></outputParams>").arg(endpoint()));
    const NorvikScopePtr params = NorvikXMLUtils::prepareOutputParams(arguments.get(), runner->getLocalVariableProvidor(),
        false, nullptr);
    for (auto _ : state) {
        QEventLoop loop;
        int answered = 0;
        std::function<void()> call = [&] {
            std::make_shared<ChainedClient>(runner, [&] {
                if (++answered == kCalls)
                    loop.quit();
                else
                    call();
            })->callWebServiceFromXML(params);
        };
        call();
        loop.exec();
        if (!scope->getVariable(QStringLiteral("$answer"))->getStringValue().contains(QStringLiteral("<ErrorMessage />")))
            state.SkipWithError("the calls were not served");
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_Corvel0WebRequestManager)->Unit(benchmark::kMillisecond);

void BM_QNetworkAccessManager(benchmark::State& state)
{
    const MobileSettings& settings = MobileSettings::getInstance();
    const QByteArray envelope = Corvel0WebRequestManager::prepareWebServiceInputXML(
        { QStringLiteral("MobileNo"), settings.mobileNo(), QStringLiteral("licenceKey"), settings.licenseKey() },
        QStringLiteral("GetTodayEvents")).replace(QLatin1Char('\''), QLatin1Char('"')).toUtf8();
    QNetworkAccessManager network;
    QNetworkRequest request { QUrl(endpoint()) };
    request.setRawHeader("Content-Type", "text/xml; charset=utf-8");
    for (auto _ : state) {
        QEventLoop loop;
        int answered = 0;
        QString last;
        std::function<void()> call = [&] {
            QNetworkReply* reply = network.post(request, envelope);
            QObject::connect(reply, &QNetworkReply::finished, [&, reply] {
                last = QString::fromUtf8(reply->readAll());
                reply->deleteLater();
                if (++answered == kCalls)
                    loop.quit();
                else
                    call();
            });
        };
        call();
        loop.exec();
        if (!last.contains(QStringLiteral("<ErrorMessage />")))
            state.SkipWithError("the calls were not served");
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(BM_QNetworkAccessManager)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    OffscreenApplication app(argc, argv);
    QTemporaryDir state;
    PortalServer server(state.path(), PortalServer::defaultContentFolder());
    if (!server.listen(0))
        return 1;
    s_server = &server;

    // A signed-up user who already holds a token, as after the first captcha of a launch.
    auto settings = MobileSettings::init();
    settings->setDefURL(server.url(QStringLiteral("/Systems/ServiceList.aspx")));
    settings->setActivate(true);
    settings->setMobileNo(kMobileNo);
    settings->setLicenseKey(server.store().issueToken(kMobileNo, QDateTime::currentSecsSinceEpoch()));
    settings->setShowProgressBar(1);
    MobileSettings::setInstance(std::move(settings));

    PeerRatioReporter reporter;
    const int status = reporter.run(argc, argv, [&] {
        reporter.printRatio("1,000 web-service calls", { "BM_Corvel0WebRequestManager", "Corvel0WebRequestManager" },
            { "BM_QNetworkAccessManager", "QNetworkAccessManager" });
    });
    s_server = nullptr;
    return status;
}
