#include "portal/ZezoruZoradaCommandRunner.h"

#include "content/BooksSplashPage.h"
#include "content/CityDBListPage.h"
#include "content/CityDBSearchPage.h"
#include "content/OwghatPage.h"
#include "content/Player.h"
#include "content/ZeltoVideoPlayer.h"
#include "engine/NorvikCommandRunner.h"
#include "engine/NorvikException.h"
#include "engine/NorvikModuleRuntime.h"
#include "engine/NorvikPageProvider.h"
#include "engine/NorvikWorkflowAction.h"
#include "foundation/Clock.h"
#include "foundation/Date.h"
#include "foundation/DateUtils.h"
#include "foundation/MobileSettings.h"
#include "foundation/QZPersianCal.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "pages/NorvikPageHolderBase.h"
#include "pages/Portlet2.h"
#include "platform/UIButton.h"
#include "platform/UIView.h"
#include "portal/AvailableServices.h"
#include "portal/BrindleViewController.h"
#include "portal/Corvel0WebRequestManager.h"
#include "portal/Corvel1WebRequestManager.h"
#include "portal/MobileServiceRunner.h"
#include "portal/NewServices.h"
#include "portal/SystemCommandArguments.h"
#include "portal/ZeltoMembership.h"
#include "toolkit/ModalDialog.h"
#include "toolkit/ProfileMaker.h"
#include "toolkit/Portlet2Interface.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>

namespace {

// Captions under which "backToPortal" leaves the service on screen: the
// sign-up page and a request's result page.
const QString kMembershipCaptionEnd = QStringLiteral("\u0639\u0636\u0648\u064A\u062A");
const QString kRequestResultCaption = QStringLiteral("\u0646\u062A\u064A\u062C\u0647 \u062F\u0631\u062E\u0648\u0627\u0633\u062A");

const QString kArabicKaf = QStringLiteral("\u0643");
const QString kPersianKaf = QStringLiteral("\u06A9");

QString textOf(const NorvikScopePtr& params, const QString& name)
{
    const auto value = params ? params->getVariable(name) : nullptr;
    return value ? value->getStringValue() : QString();
}

bool writeDownloadsFile(const QString& fileName, const QByteArray& bytes)
{
    // Only a plain file name reaches the downloads folder; anything else writes nothing.
    const QString path = ZeltoUtils::getDownloadsFilePath(fileName);
    if (path.isNull())
        return false;
    // Written beside the file and renamed over it once whole: a write that
    // fails or is cut off leaves the earlier contents as they were. A full
    // disk first gives a short write, which QSaveFile does not count as an
    // error, so the count is checked here.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Year, month and day at units 0-3, 5-6 and 8-9 of a Gregorian date text.
Date gregorianFromUnits(const QString& text)
{
    if (text.size() < 10)
        throw NorvikException(QStringLiteral("the Gregorian date is too short: %1").arg(text));
    return Date(ZeltoUtils::toInt32(text.mid(0, 4)), ZeltoUtils::toInt32(text.mid(5, 2)), ZeltoUtils::toInt32(text.mid(8, 2)));
}

// The service's first shown page (the newest): where the sound player's bar goes.
Portlet2Interface* firstShownPage(MobileServiceItem* item)
{
    NorvikPageProvider* provider = NorvikModuleRuntime::pageProvider(item);
    if (!provider || provider->getShowedListPages().isEmpty())
        return nullptr;
    return qobject_cast<Portlet2Interface*>(provider->getShowedListPages().first().data());
}

// The state that shows the page; none once that state has ended.
std::shared_ptr<NorvikWorkflowAction> showingAction(Portlet2Interface* page)
{
    auto* enginePage = qobject_cast<Portlet2*>(page);
    NorvikPageHolderBase* holder = enginePage ? enginePage->holder() : nullptr;
    return holder ? holder->action() : nullptr;
}

// An integer of the indirect kind; a missing one is 0.
int indirectInt(const SystemCommandArguments& args, const QString& name)
{
    const QString text = args.inIndirect(name);
    return text.isNull() ? 0 : NorvikVariableValue::fromString(text)->getIntValue();
}

// The bar goes just above the page's toolbar (the command's own stop has
// taken it off whatever page it was on).
void placeControllers(UIView* bar, Portlet2Interface* page)
{
    UIView* view = page->view();
    const double toolbarHeight = page->tbrMain() ? page->tbrMain()->frame().height() : 0;
    const QRectF frame = bar->frame();
    bar->setFrame(QRectF(frame.x(), view->frame().height() - toolbarHeight - frame.height(), frame.width(), frame.height()));
    view->addSubview(bar);
}

} // namespace

const ZezoruZoradaCommandRunner::Entry ZezoruZoradaCommandRunner::kCommands[] = {
    { "showCalendar", &ZezoruZoradaCommandRunner::showCalendar },
    { "getPhoneSpecialKey", &ZezoruZoradaCommandRunner::getPhoneSpecialKey },
    { "backToPortal", &ZezoruZoradaCommandRunner::runBackToPortal },
    { "moduleFinished", &ZezoruZoradaCommandRunner::runModuleFinished },
    { "androidFinishPage", &ZezoruZoradaCommandRunner::doNothing },
    { "showNahjBook", &ZezoruZoradaCommandRunner::showNahjBook },
    { "showVerselinBook", &ZezoruZoradaCommandRunner::showVerselinBook },
    { "showSahifeBook", &ZezoruZoradaCommandRunner::showSahifeBook },
    { "showPrayTimesPage", &ZezoruZoradaCommandRunner::showPrayTimesPage },
    { "showAboutPage", &ZezoruZoradaCommandRunner::doNothing },
    { "showCityDBSearch", &ZezoruZoradaCommandRunner::showCityDBSearch },
    { "showCityDB", &ZezoruZoradaCommandRunner::showCityDB },
    { "webServiceCall", &ZezoruZoradaCommandRunner::webServiceCall },
    { "getWeatherPicName", &ZezoruZoradaCommandRunner::getWeatherPicName },
    { "removeDateSlashes", &ZezoruZoradaCommandRunner::removeDateSlashes },
    { "addDateSlashes", &ZezoruZoradaCommandRunner::addDateSlashes },
    { "getDate", &ZezoruZoradaCommandRunner::getDate },
    { "getPrevYear", &ZezoruZoradaCommandRunner::getPrevYear },
    { "greg2jalali", &ZezoruZoradaCommandRunner::greg2jalali },
    { "setScale", &ZezoruZoradaCommandRunner::setScale },
    { "fetchImage", &ZezoruZoradaCommandRunner::fetchImage },
    { "addImage", &ZezoruZoradaCommandRunner::addImage },
    { "resetImgTable", &ZezoruZoradaCommandRunner::resetImgTable },
    { "gtojYear", &ZezoruZoradaCommandRunner::gtojYear },
    { "gtoj", &ZezoruZoradaCommandRunner::gtoj },
    { "changePersianK", &ZezoruZoradaCommandRunner::changePersianK },
    { "checkNationalCode", &ZezoruZoradaCommandRunner::runCheckNationalCode },
    { "ShowUpdatedServices", &ZezoruZoradaCommandRunner::showUpdatedServicesCommand },
    { "ShowNewServices", &ZezoruZoradaCommandRunner::showNewServicesCommand },
    { "ShowAvailableListServices", &ZezoruZoradaCommandRunner::showAvailableListServices },
    { "PlaySound", &ZezoruZoradaCommandRunner::playSound },
    { "StopSound", &ZezoruZoradaCommandRunner::stopSound },
    { "PlaySoundSetEndToPart", &ZezoruZoradaCommandRunner::playSoundSetEndToPart },
    { "checkInternetConnection", &ZezoruZoradaCommandRunner::checkInternetConnection },
    { "getRandomNumber", &ZezoruZoradaCommandRunner::getRandomNumber },
    { "saveToFile", &ZezoruZoradaCommandRunner::runSaveToFile },
    { "saveImageToFile", &ZezoruZoradaCommandRunner::runSaveImageToFile },
    { "androidApplicationInstalled", &ZezoruZoradaCommandRunner::androidApplicationInstalled },
    { "playVideoOnline", &ZezoruZoradaCommandRunner::playVideoOnline },
    { "ShowDialogModal", &ZezoruZoradaCommandRunner::showDialogModal },
};

ZezoruZoradaCommandRunner::~ZezoruZoradaCommandRunner()
{
    // The screen uses the data source to its end.
    delete m_navController.data();
}

ZezoruZoradaCommandRunner& ZezoruZoradaCommandRunner::getInstance()
{
    if (!s_instance)
        s_instance = std::make_unique<ZezoruZoradaCommandRunner>();
    return *s_instance;
}

void ZezoruZoradaCommandRunner::resetForTesting()
{
    s_instance.reset();
}

QStringList ZezoruZoradaCommandRunner::commandNames()
{
    QStringList names;
    for (const Entry& entry : kCommands)
        names.append(QLatin1String(entry.name));
    return names;
}

void ZezoruZoradaCommandRunner::runSystemCommand(const QString& name, const NorvikScopePtr& params,
    NorvikCommandRunner& runner, MobileServiceItem* item)
{
    for (const Entry& entry : kCommands) {
        if (name == QLatin1String(entry.name)) {
            (this->*entry.run)(SystemCommandArguments(params, runner), item);
            return;
        }
    }
}

void ZezoruZoradaCommandRunner::doNothing(const SystemCommandArguments&, MobileServiceItem*)
{
}

// The month calendar in a navigation controller over the page host, with a
// Today button at the right and the back button at the left.
void ZezoruZoradaCommandRunner::showCalendar(const SystemCommandArguments&, MobileServiceItem*)
{
    PortalViewController* host = BrindleViewController::getInstance();
    if (!host)
        return;
    // A screen left open by an earlier opening goes first, so none is left behind.
    if (m_navController)
        deallocCalendar();
    m_navController = new UINavigationController(host);
    m_orrel = new OrrelViewController(m_navController);
    m_orrel->setTitle(QStringLiteral(""));
    m_had = new HolidayAppDelegate(m_navController);
    m_had->setOrrel(m_orrel);
    m_orrel->setDelegate(m_had);
    m_dataSource = std::make_unique<HolidaySqliteDataSource>();
    m_orrel->setDataSource(m_dataSource.get());
    m_navController->setRootView(m_orrel->calendarView(), m_orrel->title());
    m_had->setNavController(m_navController);
    m_had->setDataSource(m_dataSource.get());

    HolidayAppDelegate* delegate = m_had;
    m_navController->setRightBarButtonItem(std::make_shared<BarButtonItem>(QStringLiteral("امروز"),
        BarButtonItem::Style::Bordered, delegate, [delegate](BarButtonItem*) { delegate->showAndSelectToday(); }));
    m_navController->setLeftBarButtonItem(std::make_shared<BarButtonItem>(QStringLiteral("بازگشت"),
        BarButtonItem::Style::Bordered, m_navController,
        [](BarButtonItem*) { ZezoruZoradaCommandRunner::getInstance().deallocCalendar(); }));

    UIView* hostView = host->view();
    m_navController->presentOver(hostView->parentWidget() ? hostView->parentWidget() : hostView, true);
    m_orrel->viewWillAppear();
    m_orrel->viewDidAppear();
}

void ZezoruZoradaCommandRunner::deallocCalendar()
{
    if (!m_navController) {
        m_dataSource.reset();
        return;
    }
    m_navController->dismissAnimated(true);
    // The back button that got here sits on the screen being released: the
    // navigation (with the screen and its delegate) goes once the event is
    // over, and the data source after it.
    QObject::connect(m_navController, &QObject::destroyed, [dataSource = m_dataSource.release()] { delete dataSource; });
    m_navController->deleteLater();
    m_navController = nullptr;
    m_orrel = nullptr;
    m_had = nullptr;
}

void ZezoruZoradaCommandRunner::getPhoneSpecialKey(const SystemCommandArguments& args, MobileServiceItem*)
{
    if (auto target = args.outTarget(QStringLiteral("toVariable")))
        target->setValue(*NorvikVariableValue::init(NorvikVariableValue::_STRING));
}

void ZezoruZoradaCommandRunner::runBackToPortal(const SystemCommandArguments&, MobileServiceItem* item)
{
    backToPortal(item);
}

void ZezoruZoradaCommandRunner::runModuleFinished(const SystemCommandArguments&, MobileServiceItem* item)
{
    moduleFinished(item);
}

void ZezoruZoradaCommandRunner::backToPortal(MobileServiceItem* item)
{
    const QString caption = ZeltoUtils::getCurrentPageCaption();
    if (caption.endsWith(kMembershipCaptionEnd) || caption == kRequestResultCaption)
        return;
    if (!item)
        return;
    // Our views run no layer animations, so there are none to stop first.
    MobileServiceRunner::takeShownPagesOffHost(item, MobileServiceRunner::PageFrames::Kept);
    if (!item->_KEY().isEmpty())
        MobileServiceRunner::removeModule(item);
}

void ZezoruZoradaCommandRunner::moduleFinished(MobileServiceItem* item)
{
    MobileServiceRunner::takeShownPagesOffHost(item, MobileServiceRunner::PageFrames::Emptied);
}

void ZezoruZoradaCommandRunner::showPrayTimesPage(const SystemCommandArguments&, MobileServiceItem*)
{
    PortalViewController* host = BrindleViewController::getInstance();
    if (!host)
        return;
    auto* page = new OwghatPage(host);
    // The page covers its host (the home view is the screen less its top strip), toolbar and all.
    QRectF frame = ZeltoUtils::getDynamicScreenSize();
    if (host->view()->height() > 0)
        frame.setHeight(std::min(frame.height(), host->view()->frame().height()));
    page->view()->setFrame(frame);
    host->view()->addSubview(page->view());
}

void ZezoruZoradaCommandRunner::showNahjBook(const SystemCommandArguments&, MobileServiceItem*)
{
    showSplash(QStringLiteral("co_na.jpg"), QStringLiteral("nahj"));
}

void ZezoruZoradaCommandRunner::showVerselinBook(const SystemCommandArguments&, MobileServiceItem*)
{
    showSplash(QStringLiteral("co_ve.jpg"), QStringLiteral("verselin"));
}

void ZezoruZoradaCommandRunner::showSahifeBook(const SystemCommandArguments&, MobileServiceItem*)
{
    showSplash(QStringLiteral("co_sa.jpg"), QStringLiteral("sahife"));
}

void ZezoruZoradaCommandRunner::showSplash(const QString& image, const QString& book)
{
    PortalViewController* host = BrindleViewController::getInstance();
    if (!host)
        return;
    auto* splash = new BooksSplashPage();
    splash->setBack(image, book);
    splash->showOnHost(host->view());
}

void ZezoruZoradaCommandRunner::showCityDBSearch(const SystemCommandArguments&, MobileServiceItem*)
{
    PortalViewController* host = BrindleViewController::getInstance();
    if (!host)
        return;
    auto* search = new CityDBSearchPage();
    search->showOnView(host->view());
}

void ZezoruZoradaCommandRunner::showCityDB(const SystemCommandArguments&, MobileServiceItem*)
{
    PortalViewController* host = BrindleViewController::getInstance();
    if (!host)
        return;
    auto* list = new CityDBListPage(QStringLiteral("راهنمای شهر"));
    list->setParentId(-1);
    list->setInitial();
    list->showOnView(host->view());
}

void ZezoruZoradaCommandRunner::showUpdatedServicesCommand(const SystemCommandArguments&, MobileServiceItem*)
{
    ShowUpdatedServices(kAllServices);
}

void ZezoruZoradaCommandRunner::showNewServicesCommand(const SystemCommandArguments&, MobileServiceItem*)
{
    ShowUpdatedServices(kNewServicesOnly);
}

void ZezoruZoradaCommandRunner::ShowUpdatedServices(int kind)
{
    NewServices::present(kind == kNewServicesOnly);
}

void ZezoruZoradaCommandRunner::showAvailableListServices(const SystemCommandArguments&, MobileServiceItem*)
{
    AvailableServices::present();
}

void ZezoruZoradaCommandRunner::webServiceCall(const SystemCommandArguments& args, MobileServiceItem*)
{
    if (MobileSettings::getInstance().activate()) {
        // Program type 1 has the captcha-in-call client; 0, 3 and any other the token-per-number one.
        NorvikCommandRunner& runner = args.runner();
        if (ZeltoUtils::getTarget() == MobileSettings::PROGRAM_BRINDLE1)
            Corvel1WebRequestManager::init(runner.shared_from_this())->callWebServiceFromXML(args.params());
        else
            Corvel0WebRequestManager::init(runner.shared_from_this())->callWebServiceFromXML(args.params());
        return;
    }
    PortalViewController* host = BrindleViewController::getInstance();
    if (!host)
        return;
    auto* membership = new ZeltoMembership(ZeltoMembership::kNibName, host);
    UIView* hostView = host->view();
    membership->view()->setFrame(hostView->bounds());
    hostView->addSubview(membership->view());
}

QString ZezoruZoradaCommandRunner::weatherPictureName(int pictureId)
{
    struct Range {
        int last;
        int number;
    };
    static constexpr Range kRanges[] = { { 2, 2 }, { 12, 9 }, { 18, 16 }, { 25, 24 }, { 30, 26 }, { 34, 32 },
        { 40, 9 }, { 47, 16 } };
    int number = 34;
    if (pictureId >= 0) {
        for (const Range& range : kRanges) {
            if (pictureId <= range.last) {
                number = range.number;
                break;
            }
        }
    }
    return QStringLiteral("we/we_%1d.png").arg(number);
}

void ZezoruZoradaCommandRunner::getWeatherPicName(const SystemCommandArguments& args, MobileServiceItem*)
{
    args.out(QStringLiteral("outputVar"), weatherPictureName(args.inInt(QStringLiteral("picId"))));
}

void ZezoruZoradaCommandRunner::removeDateSlashes(const SystemCommandArguments& args, MobileServiceItem*)
{
    args.out(QStringLiteral("dateString"), StringUtils::removeChar(args.in(QStringLiteral("slashedDate")), QLatin1Char('/')));
}

void ZezoruZoradaCommandRunner::addDateSlashes(const SystemCommandArguments& args, MobileServiceItem*)
{
    const QString text = args.in(QStringLiteral("dateString"));
    const qsizetype length = text.size();
    if (length < 4)
        throw NorvikException(QStringLiteral("addDateSlashes: the date is too short: %1").arg(text));
    args.out(QStringLiteral("slashedDate"),
        text.mid(0, 4) + QLatin1Char('/') + text.mid(length - 4, 2) + QLatin1Char('/') + text.mid(length - 2, 2));
}

void ZezoruZoradaCommandRunner::getDate(const SystemCommandArguments& args, MobileServiceItem*)
{
    args.out(QStringLiteral("date"), args.in(QStringLiteral("dateString")).left(8));
}

void ZezoruZoradaCommandRunner::getPrevYear(const SystemCommandArguments& args, MobileServiceItem*)
{
    const Date today = QZPersianCal::persianCalendar().dateOf(Clock::now());
    const int year = today.year() - 1;
    int day = today.day();
    // 30 Esfand has no counterpart in a year that is not leap.
    if (today.month() == 12 && day == 30 && !DateUtils::isLeapYear(year))
        day = 29;
    args.out(QStringLiteral("prevDate"), QStringLiteral("%1/%2/%3").arg(year).arg(today.month()).arg(day));
}

int ZezoruZoradaCommandRunner::setMonth(const QString& text)
{
    static const char* const kMonths[] = { "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct",
        "nov", "dec" };
    for (int index = 0; index < 12; ++index) {
        if (text.compare(QLatin1String(kMonths[index]), Qt::CaseInsensitive) == 0)
            return index + 1;
    }
    return 0;
}

void ZezoruZoradaCommandRunner::greg2jalali(const SystemCommandArguments& args, MobileServiceItem*)
{
    const QStringList words = StringUtils::Split(args.in(QStringLiteral("gregDate")), QStringLiteral(" "));
    if (words.size() < 4)
        throw NorvikException(QStringLiteral("greg2jalali: the date has fewer than four words"));
    const Date gregorian(ZeltoUtils::toInt32(words[3]), setMonth(words[2]), ZeltoUtils::toInt32(words[1]));
    args.out(QStringLiteral("jalaliDate"), DateUtils::gregorian2Jalali(gregorian).description().mid(5));
}

void ZezoruZoradaCommandRunner::setScale(const SystemCommandArguments& args, MobileServiceItem*)
{
    args.out(QStringLiteral("scaleValue"), QStringLiteral("2"));
}

void ZezoruZoradaCommandRunner::fetchImage(const SystemCommandArguments& args, MobileServiceItem*)
{
    const QImage image = m_imgTable.value(args.in(QStringLiteral("key")));
    if (auto target = args.outTarget(QStringLiteral("image")))
        target->setImageValue(image);
}

void ZezoruZoradaCommandRunner::addImage(const SystemCommandArguments& args, MobileServiceItem*)
{
    const auto image = args.bound(QStringLiteral("image"));
    m_imgTable.insert(args.in(QStringLiteral("key")), image ? image->getImageValue() : QImage());
}

void ZezoruZoradaCommandRunner::resetImgTable(const SystemCommandArguments&, MobileServiceItem*)
{
    m_imgTable.clear();
}

void ZezoruZoradaCommandRunner::gtojYear(const SystemCommandArguments& args, MobileServiceItem*)
{
    try {
        const Date jalali = DateUtils::gregorian2Jalali(gregorianFromUnits(args.in(QStringLiteral("gDate"))));
        args.out(QStringLiteral("to"), QString::number(jalali.year()));
    } catch (const std::exception&) {
        // A date that cannot be read ends the command quietly.
    }
}

void ZezoruZoradaCommandRunner::gtoj(const SystemCommandArguments& args, MobileServiceItem*)
{
    try {
        const Date jalali = DateUtils::gregorian2Jalali(gregorianFromUnits(args.in(QStringLiteral("gDate"))));
        args.out(QStringLiteral("to"), jalali.description());
    } catch (const std::exception&) {
        // A date that cannot be read ends the command quietly.
    }
}

void ZezoruZoradaCommandRunner::changePersianK(const SystemCommandArguments& args, MobileServiceItem*)
{
    QString title = args.in(QStringLiteral("title"));
    StringUtils::replaceString(title, kArabicKaf, kPersianKaf);
    args.out(QStringLiteral("title"), title);
}

bool ZezoruZoradaCommandRunner::checkNationalCode(const QString& text)
{
    if (text.size() < 8 || text.size() > 10)
        return false;
    const QString code = QString(10 - text.size(), QLatin1Char('0')) + text;
    int sum = 0;
    for (int index = 0; index < 10; ++index) {
        const QChar unit = code.at(index);
        if (unit < QLatin1Char('0') || unit > QLatin1Char('9'))
            return false;
        if (index < 9)
            sum += (unit.unicode() - u'0') * (10 - index);
    }
    const int remainder = sum % 11;
    const int check = code.at(9).unicode() - u'0';
    return remainder < 2 ? check == remainder : check == 11 - remainder;
}

void ZezoruZoradaCommandRunner::runCheckNationalCode(const SystemCommandArguments& args, MobileServiceItem*)
{
    const bool passes = checkNationalCode(args.in(QStringLiteral("variable")));
    args.out(QStringLiteral("result"), passes ? QStringLiteral("true") : QStringLiteral("false"));
}

void ZezoruZoradaCommandRunner::raiseSignal(const SystemCommandArguments& args, const QString& signalArgument)
{
    if (const auto& action = args.runner().getAction())
        action->doSignal(args.in(signalArgument));
}

void ZezoruZoradaCommandRunner::checkInternetConnection(const SystemCommandArguments& args, MobileServiceItem*)
{
    raiseSignal(args, QStringLiteral("connectedSignal"));
}

void ZezoruZoradaCommandRunner::androidApplicationInstalled(const SystemCommandArguments& args, MobileServiceItem*)
{
    raiseSignal(args, QStringLiteral("installedSignal"));
}

void ZezoruZoradaCommandRunner::getRandomNumber(const SystemCommandArguments& args, MobileServiceItem*)
{
    const int maximum = args.inInt(QStringLiteral("maximum"));
    if (maximum == 0)
        throw NorvikException(QStringLiteral("getRandomNumber: the maximum is 0"));
    // The process-wide generator is seeded once per launch.
    const int drawn = int(QRandomGenerator::global()->generate() & 0x7fffffffu);
    args.out(QStringLiteral("toVariable"), QString::number(drawn % maximum));
}

void ZezoruZoradaCommandRunner::saveToFile(const NorvikScopePtr& params)
{
    writeDownloadsFile(textOf(params, QStringLiteral("fileName")), textOf(params, QStringLiteral("data")).toUtf8());
}

void ZezoruZoradaCommandRunner::saveImageToFile(const NorvikScopePtr& params)
{
    const auto image = params ? params->getVariable(QStringLiteral("image")) : nullptr;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image && !image->getImageValue().isNull())
        image->getImageValue().save(&buffer, "PNG");
    writeDownloadsFile(textOf(params, QStringLiteral("fileName")), png.toBase64());
}

void ZezoruZoradaCommandRunner::runSaveToFile(const SystemCommandArguments& args, MobileServiceItem*)
{
    saveToFile(args.params());
}

void ZezoruZoradaCommandRunner::runSaveImageToFile(const SystemCommandArguments& args, MobileServiceItem*)
{
    saveImageToFile(args.params());
}

void ZezoruZoradaCommandRunner::showDialogModal(const SystemCommandArguments& args, MobileServiceItem* item)
{
    NorvikCommandRunner& runner = args.runner();
    auto* dialog = new ModalDialog(runner.shared_from_this(), runner.getLocalVariableProvidor(),
        args.in(QStringLiteral("okElement")), args.in(QStringLiteral("cancelElement")), args.in(QStringLiteral("okSignal")),
        args.in(QStringLiteral("cancelSignal")), args.in(QStringLiteral("profile")), item);
    dialog->show();
    ZeltoUtils::stopWaiting();
    ZeltoUtils::stopProgressBar();
}

void ZezoruZoradaCommandRunner::stopSoundCommand(const SystemCommandArguments&, MobileServiceItem*)
{
    Player* player = Player::getInstance();
    player->stop();
    UIView::removeFromSuperview(player->playerControllers());
}

// Without a shown page there is nowhere to put the bar, and nothing would end
// the sound with the service: then the command only stops the sound before.
void ZezoruZoradaCommandRunner::playSoundCommand(const SystemCommandArguments& args, MobileServiceItem* item)
{
    stopSoundCommand(args, item);
    const QString filePath = args.inIndirect(QStringLiteral("filePath"));
    const int startFrom = indirectInt(args, QStringLiteral("startFrom"));
    const QImage playImage = ProfileMaker::bundleImage(args.inIndirect(QStringLiteral("imagePlay")));
    const QImage pauseImage = ProfileMaker::bundleImage(args.inIndirect(QStringLiteral("imagePause")));
    const QImage nextImage = ProfileMaker::bundleImage(args.inIndirect(QStringLiteral("imageNext")));
    const QImage previousImage = ProfileMaker::bundleImage(args.inIndirect(QStringLiteral("imagePrevious")));
    const QImage soundImage = ProfileMaker::bundleImage(args.inIndirect(QStringLiteral("buttonSound")));
    Portlet2Interface* page = firstShownPage(item);
    if (!page || !page->view())
        return;

    Player* player = Player::getInstance();
    player->stop();
    player->setAction(args.runner().getAction());
    player->initFile(filePath);
    player->playButton()->setImage(playImage);
    player->setPlayImage(playImage);
    player->setPauseImage(pauseImage);
    player->nextButton()->setImage(nextImage);
    player->previousButton()->setImage(previousImage);
    player->soundButton()->setImage(soundImage);
    player->setPlaySignal(args.inIndirect(QStringLiteral("playSignal")));
    player->setPauseSignal(args.inIndirect(QStringLiteral("pauseSignal")));
    player->setNextSignal(args.inIndirect(QStringLiteral("nextSignal")));
    player->setPreviousSignal(args.inIndirect(QStringLiteral("previewSignal")));
    player->setEndPartSignal(args.inIndirect(QStringLiteral("endPartSignal")));
    player->setSeekToSignal(args.inIndirect(QStringLiteral("seekToSignal")));
    player->setStopSignal(args.inIndirect(QStringLiteral("stopSignal")));
    player->setAction(showingAction(page));
    placeControllers(player->playerControllers(), page);

    if (MediaEngine* sound = player->player()) {
        if (sound->isPlaying())
            sound->stop();
        sound->setPositionUs(qint64(startFrom) * 1000000);
    }
    player->play();
}

void ZezoruZoradaCommandRunner::playVideoCommand(const SystemCommandArguments& args, MobileServiceItem* item)
{
    ZeltoVideoPlayer* video = ZeltoVideoPlayer::getInstance();
    video->initFile(args.in(QStringLiteral("url")));
    video->setAction(showingAction(firstShownPage(item)));
    video->play();
}

void ZezoruZoradaCommandRunner::playSound(const SystemCommandArguments& args, MobileServiceItem* item)
{
    playSoundCommand(args, item);
    ZeltoUtils::stopWaiting();
    ZeltoUtils::stopProgressBar();
}

void ZezoruZoradaCommandRunner::stopSound(const SystemCommandArguments& args, MobileServiceItem* item)
{
    stopSoundCommand(args, item);
}

void ZezoruZoradaCommandRunner::playSoundSetEndToPart(const SystemCommandArguments& args, MobileServiceItem*)
{
    Player::getInstance()->setEndToPart(indirectInt(args, QStringLiteral("endToPart")));
}

void ZezoruZoradaCommandRunner::playVideoOnline(const SystemCommandArguments& args, MobileServiceItem* item)
{
    playVideoCommand(args, item);
}
