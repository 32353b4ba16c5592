#include "portal/NewServices.h"

#include "engine/NorvikRequestSender.h"
#include "foundation/DatabaseHelper.h"
#include "foundation/HomeScreenHook.h"
#include "foundation/StoreConnection.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "platform/DeviceInfo.h"
#include "platform/PersianFonts.h"
#include "platform/UIActivityIndicatorView.h"
#include "platform/UIView.h"
#include "portal/BrindleViewController.h"
#include "portal/CatalogueAddress.h"
#include "portal/CatalogueReader.h"
#include "portal/ServiceUpdater.h"
#include "portal/ServiceVersion.h"
#include "portal/ZeltoNotificationManager.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

const QString kInvalidAnswer = QStringLiteral("invalid");
constexpr double kSpinnerSide = 40;

// Files a list entry by what the store holds of its service: new when it has
// none, updated when the entry's version is later; an entry the store holds
// as it is, or later, is not offered.
void compareWithStore(CatalogueEntry&& entry, const QHash<int, QString>& stored, NewServices::Comparison& found)
{
    const auto version = stored.constFind(entry.id);
    if (version == stored.constEnd())
        found.newServices.append(std::move(entry));
    else if (ServiceVersion::isLater(entry.version, *version))
        found.updatedServices.append(std::move(entry));
}

} // namespace

NewServices::Comparison NewServices::s_comparison;

// A list on its way through the steps.
struct NewServices::ListReading {
    // The answer until the first step parses it.
    QByteArray answer;
    std::unique_ptr<CatalogueListReader> reader;
    QHash<int, QString> stored;
    Comparison found;
};

void NewServices::resetForTesting()
{
    s_comparison = Comparison();
}

NewServices::NewServices(bool onlyNew, QObject* parent)
    : ContentListScreen(onlyNew ? kNewTitle : kUpdateTitle, RowLook::Strip, parent)
    , m_onlyNew(onlyNew)
    , m_serviceUpdater(std::make_unique<ServiceUpdater>())
{
}

NewServices::~NewServices()
{
    // Nobody waits for the catalogue of a screen that went.
    delete m_request.data();
    // The table asks this screen for its rows while it goes.
    deleteView();
}

NewServices* NewServices::startSilentCheck(QObject* owner)
{
    auto* check = new NewServices(false, owner);
    check->setSilentCheck(true);
    check->initRequest();
    return check;
}

NewServices* NewServices::refreshGroups()
{
    return startGroupsRefresh(std::nullopt);
}

NewServices* NewServices::refreshGroupsFor(int groupId)
{
    return startGroupsRefresh(groupId);
}

NewServices* NewServices::startGroupsRefresh(std::optional<int> awaitedGroup)
{
    QObject* owner = BrindleViewController::getRealInstance();
    auto* refresh = new NewServices(false, owner ? owner : QCoreApplication::instance());
    refresh->setSilentCheck(true);
    refresh->setGroupsCheck(true);
    refresh->m_awaitedGroup = awaitedGroup;
    refresh->initRequest();
    return refresh;
}

bool NewServices::groupsMissing()
{
    const std::optional<QSet<int>> groups = DatabaseHelper().groupsOfDownloadedServices();
    if (!groups)
        return false;
    return std::any_of(groups->cbegin(), groups->cend(), [](int id) { return !GroupItem::checkIsAvailable(id); });
}

NewServices* NewServices::present(bool onlyNew)
{
    QWidget* host = BrindleViewController::shownHostView();
    if (!host)
        return nullptr;
    auto* screen = new NewServices(onlyNew);
    screen->presentOverView(host);
    return screen;
}

UIView* NewServices::loadView()
{
    UIView* view = ContentListScreen::loadView();
    m_spinner = new UIActivityIndicatorView(view);
    const QRectF bounds = view->bounds();
    m_spinner->setFrame(QRectF(bounds.center().x() - kSpinnerSide / 2, bounds.center().y() - kSpinnerSide / 2,
        kSpinnerSide, kSpinnerSide));
    m_spinner->startAnimating();
    DeviceInfo::instance().setNetworkActivityIndicatorVisible(true);
    initRequest();
    return view;
}

QFont NewServices::rowFont() const
{
    return PersianFonts::byekan(22);
}

void NewServices::initRequest()
{
    if (!CatalogueAddress::isTrusted()) {
        showMessageDialog(kNoAccess);
        requestEnded();
        return;
    }
    const QString url = m_groupsCheck ? CatalogueAddress::groupsUrl() : CatalogueAddress::serviceListUrl();
    delete m_request.data();
    m_listReading.reset();
    NorvikRequestSender* sender = NorvikRequestSender::initCatalogueList(url, this);
    sender->setStaysOnHost(true);
    if (m_silentCheck)
        sender->setShowWaiting(false);
    // The user who asked is told that the list could not be had.
    connect(sender, &NorvikRequestSender::failed, this, [this] {
        showMessageDialog(kNoAccess);
        requestEnded();
    });
    // The user who let it go has said so already.
    connect(sender, &NorvikRequestSender::cancelled, this, [this] {
        m_request = nullptr;
        requestEnded();
    });
    m_request = sender;
    sender->start();
}

void NewServices::gotResponse(const QString& text)
{
    receive(text.isNull() ? QByteArray() : text.toUtf8());
}

void NewServices::gotResponseAsNSData(const QByteArray& bytes)
{
    receive(bytes);
}

void NewServices::receive(QByteArray answer)
{
    // The sender has let the list's box go before handing the answer over.
    m_request = nullptr;
    if (answer == kInvalidAnswer.toLatin1()) {
        showMessageDialog(kNoAccess);
    } else if (answer.isEmpty() || !QByteArrayView(answer).isValidUtf8()) {
        // An answer that is not text is the server's failure.
        showMessageDialog(kServerError);
    } else if (m_groupsCheck) {
        readGroups(std::move(answer));
    } else {
        // The list is read from the next turn on, once the sender has let
        // go of the bytes: they are then read where they stand.
        m_listReading = std::make_unique<ListReading>();
        m_listReading->answer = std::move(answer);
        QTimer::singleShot(0, this, &NewServices::readListStep);
        return;
    }
    requestEnded();
}

void NewServices::readGroups(QByteArray answer)
{
    const std::optional<QList<GroupItem>> groups = CatalogueReader::groups(std::move(answer));
    if (!groups)
        showMessageDialog(kReceiveError);
    else
        analyzeGroups(*groups);
}

void NewServices::readListStep()
{
    ListReading* reading = m_listReading.get();
    // The screen closed, or asked again, since the step was queued.
    if (!reading)
        return;
    if (!reading->reader) {
        reading->reader = CatalogueListReader::open(std::exchange(reading->answer, QByteArray()));
        if (!reading->reader) {
            m_listReading.reset();
            showMessageDialog(kReceiveError);
            requestEnded();
            return;
        }
        // The store is read once, whatever the length of the list.
        reading->stored = DatabaseHelper().storedVersions();
        // Every record may be new: room for all of them is taken at once,
        // and what was not used is given back at the end.
        reading->found.newServices.reserve(reading->reader->recordCount());
        QTimer::singleShot(0, this, &NewServices::readListStep);
        return;
    }
    Comparison& found = reading->found;
    const QHash<int, QString>& stored = reading->stored;
    const bool more = reading->reader->readSome(kRecordsPerStep, [&](CatalogueEntry&& entry) {
        compareWithStore(std::move(entry), stored, found);
    });
    if (more) {
        QTimer::singleShot(0, this, &NewServices::readListStep);
        return;
    }
    Comparison comparison = std::move(found);
    m_listReading.reset();
    comparison.newServices.squeeze();
    analyzeServicesXMLNode(std::move(comparison));
    // The launch check announces what it found, but no install that the
    // store would refuse.
    if (m_silentCheck && StoreConnection::access() == StoreConnection::Access::ReadWrite)
        createNotification(s_comparison.newCount, s_comparison.updateCount);
    requestEnded();
}

void NewServices::analyzeServicesXMLNode(Comparison comparison)
{
    comparison.newCount = int(comparison.newServices.size());
    comparison.updateCount = m_onlyNew ? 0 : int(comparison.updatedServices.size());
    // Shared, not copied: the lists are implicitly shared.
    m_listed = std::move(comparison);
    s_comparison = m_listed;
    if (m_listed.newCount + m_listed.updateCount == 0) {
        showMessageDialog(kUpToDate);
        if (!m_silentCheck)
            prevPage();
        return;
    }
    reloadRows();
}

void NewServices::analyzeGroups(const QList<GroupItem>& groups)
{
    DatabaseHelper store;
    store.insertDownloadedGroups(groups);
    store.readGroups();
}

void NewServices::createNotification(int newCount, int updatedCount)
{
    const QString text = notificationText(newCount, updatedCount, s_comparison);
    if (text.isEmpty())
        return;
    // The notice waits while a box stands, and the user may install under it
    // what the notice names: it then counts what is still to be had, as the
    // catalogue screen its "تایید" opens will.
    ZeltoNotificationManager::createUpdateNotification(text, [found = s_comparison] {
        const Comparison left = stillOffered(found);
        return notificationText(left.newCount, left.updateCount, left);
    });
}

NewServices::Comparison NewServices::stillOffered(const Comparison& comparison)
{
    const QHash<int, QString> stored = DatabaseHelper().storedVersions();
    Comparison left;
    for (CatalogueEntry entry : comparison.newServices.first(comparison.newCount))
        compareWithStore(std::move(entry), stored, left);
    for (CatalogueEntry entry : comparison.updatedServices.first(comparison.updateCount))
        compareWithStore(std::move(entry), stored, left);
    left.newCount = int(left.newServices.size());
    left.updateCount = int(left.updatedServices.size());
    return left;
}

QString NewServices::notificationText(int newCount, int updatedCount, const Comparison& comparison)
{
    QString text = QStringLiteral("");
    if (newCount + updatedCount == 1) {
        const CatalogueEntry entry = updatedCount == 1 ? comparison.updatedServices.value(0)
                                                       : comparison.newServices.value(0);
        text = (newCount == 1 ? QStringLiteral("ماژول جدید: ") : QStringLiteral("ماژول جهت به‌روزرسانی: "))
            + entry.description;
    } else if (newCount + updatedCount >= 2) {
        if (newCount > 0) {
            text += QStringLiteral("%1 ماژول جدید").arg(newCount);
            if (updatedCount >= 1)
                text += QStringLiteral(" و ");
        }
        if (updatedCount > 0)
            text += QStringLiteral("%1 ماژول قابل به‌روز شدن").arg(comparison.updateCount);
        text += QStringLiteral(" موجود می‌باشد.");
    }
    return StringUtils::westernToPersianNumbers(text);
}

void NewServices::showMessageDialog(const QString& text)
{
    if (!m_silentCheck)
        ZeltoUtils::showMessageDialog(text);
}

void NewServices::afterRecieveServiceData(bool)
{
    const ServiceUpdater& parts = *m_serviceUpdater;
    if (!parts.getBaseNode()) {
        showMessageDialog(kReceiveError);
        return;
    }
    if (!CatalogueReader::isDataSourceDefinition(parts.getDataContent())) {
        showMessageDialog(kDataError);
        return;
    }
    MobileServiceItem item = *parts.getBaseNode();
    item.setPageContent(parts.getPageContent());
    item.setWorkflowContent(parts.getWorkflow());
    item.setDataSContent(parts.getDataContent());
    item.setDataSLen(int(parts.getDataContent().size()));
    // A store that was missing or took no write may take one by now.
    DatabaseHelper::lookAgainAtStore();
    // Another process holding the store past its wait, or a Documents folder
    // that still takes no write: nothing of the service is stored, and it
    // stays on the list for a later tap.
    if (!DatabaseHelper().installDownloadedService(item)) {
        showMessageDialog(kNotStored);
        return;
    }
    // A group whose services had all gone gets its button back.
    HomeScreenHook::refreshGroupItemsButtons();
    // The list also brings the group of an earlier install whose list never came.
    if (!GroupItem::checkIsAvailable(item.showPlace()) || groupsMissing())
        refreshGroupsFor(item.showPlace());
    showMessageDialog(kInstalled);
    prevPage();
}

QString NewServices::rowText(const CatalogueEntry& entry, bool updated)
{
    const QString text = (updated ? kUpdatedRow : kNewRow).arg(entry.description, entry.version);
    return entry.runsOnKernel(ZeltoUtils::getKernelVersion()) ? text : kNeedsKernelRow.arg(text);
}

const CatalogueEntry* NewServices::entryAtRow(int row) const
{
    if (row < 0)
        return nullptr;
    if (row < m_listed.updateCount)
        return row < m_listed.updatedServices.size() ? &m_listed.updatedServices.at(row) : nullptr;
    const int index = row - m_listed.updateCount;
    if (index < m_listed.newCount && index < m_listed.newServices.size())
        return &m_listed.newServices.at(index);
    return nullptr;
}

void NewServices::reloadRows()
{
    QStringList rows;
    for (int i = 0; i < m_listed.updateCount && i < m_listed.updatedServices.size(); ++i)
        rows << rowText(m_listed.updatedServices.at(i), true);
    for (int i = 0; i < m_listed.newCount && i < m_listed.newServices.size(); ++i)
        rows << rowText(m_listed.newServices.at(i), false);
    setRows(rows);
}

void NewServices::didSelectRow(int row)
{
    const CatalogueEntry* entry = entryAtRow(row);
    if (!entry)
        return;
    if (!entry->runsOnKernel(ZeltoUtils::getKernelVersion())) {
        showMessageDialog(kNeedsNewerKernel);
        return;
    }
    m_serviceUpdater->getServiceData(this, entry->id, false);
}

void NewServices::requestEnded()
{
    if (m_spinner)
        m_spinner->stopAnimating();
    DeviceInfo::instance().setNetworkActivityIndicatorVisible(false);
    // Answered or not, the installed service has no button without its group;
    // the user is told, silent refresh or not, over whatever they are tapping
    // when the refresh ends (the install's own message among it).
    if (m_awaitedGroup && !GroupItem::checkIsAvailable(*m_awaitedGroup))
        ZeltoUtils::showMessageOfItsOwn(kGroupNotReceived);
    if (m_silentCheck)
        deleteLater();
}

// A screen closed while its list or a download is still coming takes the
// request and its box with it.
void NewServices::closing()
{
    // The sender leaves the list of the boxes as it goes.
    if (NorvikRequestSender* sender = m_request.data()) {
        m_request = nullptr;
        delete sender;
    }
    m_listReading.reset();
    m_serviceUpdater->cancel();
    DeviceInfo::instance().setNetworkActivityIndicatorVisible(false);
}
