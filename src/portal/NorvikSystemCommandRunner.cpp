#include "portal/NorvikSystemCommandRunner.h"

#include "content/OwghatPage.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikDataSource.h"
#include "engine/NorvikDataSourceRow.h"
#include "engine/NorvikException.h"
#include "engine/NorvikSystemCommandHook.h"
#include "foundation/Clock.h"
#include "foundation/Date.h"
#include "foundation/DateUtils.h"
#include "foundation/GeoLocation.h"
#include "foundation/LM.h"
#include "foundation/LanguageManager.h"
#include "foundation/QZPersianCal.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "portal/DownloadManager.h"
#include "portal/SystemCommandArguments.h"
#include "portal/ZeltoMembership.h"
#include "portal/ZezoruZoradaCommandRunner.h"
#include "toolkit/Application.h"
#include "toolkit/NorvikProfileManager.h"
#include "toolkit/NorvikStyleManager.h"

#include <QDesktopServices>
#include <QUrl>

#include <memory>

namespace {

// What the engine's `systemCommand` calls.
class SystemCommandHook : public NorvikSystemCommandHook {
public:
    void runSystemCommand(const QString& commandName, const NorvikScopePtr& parameterScope,
        NorvikCommandRunner& commandRunner, MobileServiceItem* serviceItem) override
    {
        NorvikSystemCommandRunner::runSystemCommand(commandName, parameterScope, commandRunner, serviceItem);
    }
};

std::unique_ptr<GeoLocation>& locationSlot()
{
    static std::unique_ptr<GeoLocation> location;
    return location;
}

QString textOrNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("null") : text;
}

} // namespace

const NorvikSystemCommandRunner::Entry NorvikSystemCommandRunner::kCommands[] = {
    { "exit", &NorvikSystemCommandRunner::exit },
    { "getLength", &NorvikSystemCommandRunner::getLength },
    { "striphtml", &NorvikSystemCommandRunner::striphtml },
    { "getToday", &NorvikSystemCommandRunner::getToday },
    { "getKernelVersion", &NorvikSystemCommandRunner::getKernelVersion },
    { "getVersion", &NorvikSystemCommandRunner::getVersion },
    { "stringReplace", &NorvikSystemCommandRunner::stringReplace },
    { "subString", &NorvikSystemCommandRunner::subString },
    { "jalali2GregorianDate", &NorvikSystemCommandRunner::jalali2GregorianDate },
    { "GpsGetMyLocation", &NorvikSystemCommandRunner::gpsGetMyLocation },
    { "GpsConnect", &NorvikSystemCommandRunner::gpsConnect },
    { "SMSSend", &NorvikSystemCommandRunner::smsSend },
    { "gotoWebAddress", &NorvikSystemCommandRunner::gotoWebAddress },
    { "downloadWebAddress", &NorvikSystemCommandRunner::download },
    { "saveDataSource", &NorvikSystemCommandRunner::saveDataSource },
    { "getApplication", &NorvikSystemCommandRunner::getApplication },
    { "LanguageSet", &NorvikSystemCommandRunner::languageSet },
    { "LanguageGet", &NorvikSystemCommandRunner::languageGet },
    { "LanguageGetList", &NorvikSystemCommandRunner::languageGetList },
    { "SetDefaultPath", &NorvikSystemCommandRunner::setDefaultPath },
};

void NorvikSystemCommandRunner::install()
{
    NorvikSystemCommandHook::install(std::make_shared<SystemCommandHook>());
    // The prayer page leaves as a service does, through "backToPortal", but
    // it has no service of its own.
    OwghatPage::setBackToPortal([] { ZezoruZoradaCommandRunner::backToPortal(nullptr); });
}

void NorvikSystemCommandRunner::runSystemCommand(const QString& name, const NorvikScopePtr& params,
    NorvikCommandRunner& runner, MobileServiceItem* item)
{
    for (const Entry& entry : kCommands) {
        if (name == QLatin1String(entry.name)) {
            entry.run(SystemCommandArguments(params, runner), item);
            return;
        }
    }
    ZezoruZoradaCommandRunner::getInstance().runSystemCommand(name, params, runner, item);
}

QStringList NorvikSystemCommandRunner::commandNames()
{
    QStringList names;
    for (const Entry& entry : kCommands)
        names.append(QLatin1String(entry.name));
    return names;
}

GeoLocation* NorvikSystemCommandRunner::sharedLocation()
{
    return locationSlot().get();
}

void NorvikSystemCommandRunner::resetForTesting()
{
    locationSlot().reset();
}

void NorvikSystemCommandRunner::downloadWebAddress(const NorvikScopePtr& params, NorvikCommandRunner& runner)
{
    const SystemCommandArguments args(params, runner);
    auto* manager = new DownloadManager(runner.shared_from_this());
    // A query written with "@" between its pairs reaches the server with "&".
    QString url = args.in(QStringLiteral("url"));
    manager->setURL(url.replace(QLatin1Char('@'), QLatin1Char('&')));
    manager->setFileName(args.in(QStringLiteral("fileName")));
    manager->setCallDownloadedSignal(args.in(QStringLiteral("callDownloadedSignal")));
    manager->setCallNoDownloadedSignal(args.in(QStringLiteral("callNoDownloadedSignal")));
    const auto resultPath = args.bound(QStringLiteral("resultPath"));
    manager->setResultPath(resultPath ? resultPath->getVariableName() : QString());
    manager->downloadWithNsurlconnection();
}

void NorvikSystemCommandRunner::exit(const SystemCommandArguments&, MobileServiceItem*)
{
    Application::quitApp();
}

void NorvikSystemCommandRunner::getLength(const SystemCommandArguments& args, MobileServiceItem*)
{
    args.out(QStringLiteral("to"), QString::number(args.in(QStringLiteral("variable")).size()));
}

void NorvikSystemCommandRunner::striphtml(const SystemCommandArguments& args, MobileServiceItem*)
{
    args.out(QStringLiteral("to"), StringUtils::stripHtml(args.in(QStringLiteral("from"))).trimmed());
}

void NorvikSystemCommandRunner::getToday(const SystemCommandArguments& args, MobileServiceItem*)
{
    // The pattern stays on the shared formatter, as every user of it expects.
    PlatformDateFormatter& formatter = QZPersianCal::persianDateFormatter();
    formatter.setDateFormat(QStringLiteral("y/MM/d"));
    args.out(QStringLiteral("to"), formatter.stringFromDate(Clock::now()));
}

void NorvikSystemCommandRunner::getKernelVersion(const SystemCommandArguments& args, MobileServiceItem*)
{
    args.out(QStringLiteral("to"), QString::number(ZeltoUtils::getKernelVersion()));
}

void NorvikSystemCommandRunner::getVersion(const SystemCommandArguments& args, MobileServiceItem*)
{
    args.out(QStringLiteral("to"), QStringLiteral("2"));
}

void NorvikSystemCommandRunner::stringReplace(const SystemCommandArguments& args, MobileServiceItem*)
{
    QString buffer = args.in(QStringLiteral("from"));
    StringUtils::replaceString(buffer, args.in(QStringLiteral("oldOne")), args.in(QStringLiteral("newOne")));
    args.out(QStringLiteral("to"), buffer);
}

void NorvikSystemCommandRunner::subString(const SystemCommandArguments& args, MobileServiceItem*)
{
    const QString text = args.in(QStringLiteral("fromVariable"));
    const int start = args.inInt(QStringLiteral("start"));
    const int end = args.inInt(QStringLiteral("end"));
    const int length = int(text.size());
    const bool inside = start >= 0 && start < length && start <= end && end <= length;
    args.out(QStringLiteral("toVariable"), inside ? text.mid(start, end - start) : text);
}

void NorvikSystemCommandRunner::jalali2GregorianDate(const SystemCommandArguments& args, MobileServiceItem*)
{
    Date jalali;
    jalali.initDate(args.in(QStringLiteral("fromJalali")));
    args.out(QStringLiteral("toGregorian"), DateUtils::jalali2Gregorian(jalali).description().trimmed());
}

void NorvikSystemCommandRunner::gpsGetMyLocation(const SystemCommandArguments& args, MobileServiceItem*)
{
    const GeoLocation* location = sharedLocation();
    args.out(QStringLiteral("latitude"), textOrNull(location ? location->getLat() : QString()));
    args.out(QStringLiteral("longitude"), textOrNull(location ? location->getLon() : QString()));
}

void NorvikSystemCommandRunner::gpsConnect(const SystemCommandArguments&, MobileServiceItem*)
{
    locationSlot() = std::make_unique<GeoLocation>();
    locationSlot()->startStandardUpdates();
}

void NorvikSystemCommandRunner::smsSend(const SystemCommandArguments& args, MobileServiceItem*)
{
    ZeltoUtils::stopWaiting();
    ZeltoMembership::composeForCommand(args.in(QStringLiteral("message")), args.in(QStringLiteral("toPhone")));
}

void NorvikSystemCommandRunner::gotoWebAddress(const SystemCommandArguments& args, MobileServiceItem*)
{
    // Only web addresses leave the app, and only through the desktop's URL
    // handler: a service never names a program or a local file to open.
    const QUrl url(args.in(QStringLiteral("url")), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    QDesktopServices::openUrl(url);
}

void NorvikSystemCommandRunner::download(const SystemCommandArguments& args, MobileServiceItem*)
{
    downloadWebAddress(args.params(), args.runner());
}

void NorvikSystemCommandRunner::saveDataSource(const SystemCommandArguments& args, MobileServiceItem*)
{
    const auto value = args.bound(QStringLiteral("dataSource"));
    const auto dataSource = value ? value->getDataSourceValue() : nullptr;
    if (!dataSource)
        throw NorvikNullReferenceException(QStringLiteral("saveDataSource: the argument holds no data source"));
    dataSource->setIsPermanent(true);
    dataSource->saveDataSource();
    dataSource->setIsPermanent(false);
}

void NorvikSystemCommandRunner::getApplication(const SystemCommandArguments& args, MobileServiceItem*)
{
    args.out(QStringLiteral("to"), QStringLiteral("IOS"));
}

void NorvikSystemCommandRunner::languageSet(const SystemCommandArguments& args, MobileServiceItem*)
{
    const int index = args.inInt(QStringLiteral("languageIndex"));
    LanguageManager* languages = LanguageManager::getInstance();
    const auto record = languages->getFirst();
    record->setLanguageIndex(index);
    if (const auto listed = languages->findLang(index)) {
        record->setIsRightToLeft(listed->isRightToLeft());
        record->setTitle(listed->title());
        LM::setLang(record->isRightToLeft() ? LM::Farsi() : LM::English());
    }
    languages->update(record);
}

void NorvikSystemCommandRunner::languageGet(const SystemCommandArguments& args, MobileServiceItem*)
{
    const auto target = args.namedTarget(QStringLiteral("toVariable"));
    target->setStringValue(QString::number(LanguageManager::getInstance()->getFirst()->languageIndex()));
}

void NorvikSystemCommandRunner::languageGetList(const SystemCommandArguments& args, MobileServiceItem*)
{
    const auto target = args.namedTarget(QStringLiteral("toDataSource"));
    const NorvikDataSourcePtr dataSource = target->getDataSourceValue();
    if (!dataSource)
        throw NorvikNullReferenceException(QStringLiteral("LanguageGetList: the target holds no data source"));
    if (const auto& languages = LanguageManager::getInstance()->getLanguages()) {
        for (const auto& language : *languages) {
            auto row = NorvikDataSourceRow::init(dataSource, dataSource->createEmptyNameValueStructure());
            row->setFieldValue(0, language->title());
            dataSource->insertRow(row);
        }
    }
    dataSource->saveDataSource();
    target->setDataSourceValue(dataSource);
}

void NorvikSystemCommandRunner::setDefaultPath(const SystemCommandArguments& args, MobileServiceItem*)
{
    // "language" and "defaults" are read by the system and have no effect.
    if (args.has(QStringLiteral("style"))) {
        NorvikStyleManager::set_STYLE_FILENAME(args.in(QStringLiteral("style")));
        if (NorvikStyleManager* styles = NorvikStyleManager::instance())
            styles->loadFromFile();
    }
    if (args.has(QStringLiteral("profile"))) {
        NorvikProfileManager::set_PROFILE_FILENAME(args.in(QStringLiteral("profile")));
        NorvikProfileManager::getInstance();
    }
}
