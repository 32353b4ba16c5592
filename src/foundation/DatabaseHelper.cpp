#include "foundation/DatabaseHelper.h"

#include "foundation/HomeScreenHook.h"
#include "foundation/IOReader.h"
#include "foundation/MobileSettings.h"
#include "foundation/SqliteConnection.h"
#include "foundation/StoreConnection.h"
#include "foundation/StringUtils.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <optional>

#include <unistd.h>

const QString DatabaseHelper::kStoreFileName = QStringLiteral("portalDB.sqlite");
const QString DatabaseHelper::kOrderByDescription = QStringLiteral(" ORDER BY description ");
const QString DatabaseHelper::kOrderByDescriptionLength = QStringLiteral(" Order BY length(description)");
const QString DatabaseHelper::kDocumentsUnwritableMessage = QStringLiteral(
    "پوشه اسناد برنامه قابل نوشتن نیست و اطلاعات برنامه در آن کپی نشد؛ "
    "تا این پوشه قابل نوشتن نشود، سرویس‌های برنامه باز نمی‌شوند.");
const QString DatabaseHelper::kCopyFailedMessage
    = QStringLiteral("اطلاعات برنامه در پوشه اسناد کپی نشد؛ سرویس‌های برنامه باز نمی‌شوند.");
const QString DatabaseHelper::kStoreReadOnlyMessage
    = QStringLiteral("پوشه اسناد برنامه قابل نوشتن نیست؛ اطلاعاتی که در برنامه وارد می‌کنید ذخیره نخواهد شد.");
const QString DatabaseHelper::kStoreFileReadOnlyMessage = QStringLiteral(
    "پرونده اطلاعات برنامه در پوشه اسناد قابل نوشتن نیست؛ اطلاعاتی که در برنامه وارد می‌کنید ذخیره نخواهد شد.");
const QString DatabaseHelper::kStoreUnreadableMessage = QStringLiteral(
    "پرونده اطلاعات برنامه در پوشه اسناد خوانده نمی‌شود؛ سرویس‌های برنامه باز نمی‌شوند.");

const QString DatabaseHelper::kActivationFailedMessage
    = QStringLiteral("فعال‌سازی انجام نشد؛ لطفا دوباره تلاش نمایید.");

QString DatabaseHelper::s_storePath;
bool DatabaseHelper::s_storeNeedsLaunchWork = false;

namespace {

// The services columns in table order; the readers take them by position.
constexpr const char* kSelectServices =
    "SELECT version, workflowContent, pageContent, dataContent, contentType, serverId, info, type, "
    "description, showPlace, base64Icon, dataSContent, dataSLen, hasIcon FROM services";

const QString kActivationDone = QStringLiteral("فعال‌سازی با موفقیت انجام شد");
constexpr int kActivationAlertMs = 1000;

QString withoutCarets(const QString& text)
{
    return text.isNull() ? text : StringUtils::removeChar(text, QLatin1Char('^'));
}

// The SQL of a services order: only the orders that the service lists use are
// known; anything else is refused rather than put into the statement.
std::optional<QByteArray> servicesQuery(const QString& clause)
{
    const QString order = clause.simplified().toLower();
    QByteArray sql(kSelectServices);
    if (order.isEmpty())
        return sql;
    if (order == QLatin1String("order by description"))
        return sql + " ORDER BY description";
    if (order == QLatin1String("order by length(description)"))
        return sql + " ORDER BY length(description)";
    return std::nullopt;
}

enum class CaretRule { AllDefinitions, DataPathOnly };

void fillFromRow(MobileServiceItem& item, const SqliteStatement& row, CaretRule rule)
{
    const bool all = rule == CaretRule::AllDefinitions;
    item.setVersion(row.columnText(0));
    item.setWorkflowContent(all ? withoutCarets(row.columnText(1)) : row.columnText(1));
    item.setPageContent(all ? withoutCarets(row.columnText(2)) : row.columnText(2));
    const QString dataPath = row.columnText(3);
    item.setDataCPath(dataPath.isNull() ? QStringLiteral("") : withoutCarets(dataPath));
    item.setContentType(row.columnInt(4));
    item.setServerID(row.columnInt(5));
    item.setInfo(row.columnText(6));
    item.setType(row.columnInt(7));
    item.setDescription(row.columnText(8));
    item.setShowPlace(row.columnInt(9));
    item.setIcon(row.columnText(10));
    const QByteArray data = row.columnBlob(11);
    item.setDataSContent(data);
    item.setDataSLen(data.isNull() ? 0 : row.columnInt(12));
    item.setHasIcon((row.columnInt(13) & 0xFF) != 0);
}

// The columns a downloaded service writes, in the order of the insert and
// update statements below; an update binds the serverId it looks for after them.
constexpr int kDownloadedColumns = 13;
constexpr const char* kInsertDownloaded =
    "INSERT INTO services (version, workflowContent, pageContent, contentType, serverId, info, type, description, "
    "showPlace, hasIcon, base64Icon, dataSContent, dataSLen) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kUpdateDownloaded =
    "UPDATE services SET version=?, workflowContent=?, pageContent=?, contentType=?, serverId=?, info=?, type=?, "
    "description=?, showPlace=?, hasIcon=?, base64Icon=?, dataSContent=?, dataSLen=? WHERE serverId=?";

void bindDownloadedColumns(SqliteStatement& statement, const MobileServiceItem& item)
{
    statement.bindText(1, item.version());
    statement.bindText(2, item.workflowContent());
    statement.bindText(3, item.pageContent());
    statement.bindInt(4, item.contentType());
    statement.bindInt(5, item.serverID());
    statement.bindText(6, item.info());
    statement.bindInt(7, item.type());
    statement.bindText(8, item.description());
    statement.bindInt(9, item.showPlace());
    statement.bindInt(10, item.hasIcon() ? 1 : 0);
    statement.bindText(11, item.icon());
    statement.bindBlob(12, item.dataSContent());
    statement.bindInt(13, item.dataSLen());
}

// Whether a row has the id; nothing when the store cannot tell.
std::optional<bool> hasServiceRow(const SqliteConnection& store, int serverId)
{
    SqliteStatement select(store.handle(), "SELECT 1 FROM services WHERE serverId = ? LIMIT 1");
    if (!select.isValid())
        return std::nullopt;
    select.bindInt(1, serverId);
    const SqliteStatement::Step step = select.step();
    if (step == SqliteStatement::Step::Error)
        return std::nullopt;
    return step == SqliteStatement::Step::Row;
}

// The group ids a select of one showPlace column gives; nothing when the
// store cannot tell.
std::optional<QSet<int>> groupIds(SqliteStatement& select)
{
    if (!select.isValid())
        return std::nullopt;
    QSet<int> groups;
    SqliteStatement::Step step;
    while ((step = select.step()) == SqliteStatement::Step::Row)
        groups.insert(select.columnInt(0));
    if (step == SqliteStatement::Step::Error)
        return std::nullopt;
    return groups;
}

const QString kStoreAlertTitle = QStringLiteral("خطا");
const QString kStoreAlertButton = QStringLiteral("تایید");

void showStoreAlert(const QString& message)
{
    ZeltoUtils::showAlert(kStoreAlertTitle, message, kStoreAlertButton);
}

// What is wrong with the working store as it is now; null when nothing is.
QString storeTrouble()
{
    const QString working = DatabaseHelper::storePath();
    if (working.isEmpty())
        return DatabaseHelper::kCopyFailedMessage;
    // The store is another copy's now, and the user has been told so.
    if (StoreConnection::isLeftToAnotherCopy())
        return QString();
    if (StoreConnection::isMissing(working)) {
        // The user can mend a folder that takes no file; anything else that
        // kept the copy out is only reported.
        const QByteArray folder = QFile::encodeName(QFileInfo(working).absolutePath());
        return ::access(folder.constData(), W_OK) == 0 ? DatabaseHelper::kCopyFailedMessage
                                                       : DatabaseHelper::kDocumentsUnwritableMessage;
    }
    switch (StoreConnection::access()) {
    case StoreConnection::Access::ReadWrite:
        return QString();
    case StoreConnection::Access::ReadOnlyFolder:
        return DatabaseHelper::kStoreReadOnlyMessage;
    case StoreConnection::Access::ReadOnlyFile:
        return DatabaseHelper::kStoreFileReadOnlyMessage;
    case StoreConnection::Access::None:
        return DatabaseHelper::kStoreUnreadableMessage;
    }
    return QString();
}

} // namespace

DatabaseHelper::DatabaseHelper()
{
    ensureWorkingStore();
}

void DatabaseHelper::setStorePath(const QString& path)
{
    s_storePath = path;
    StoreConnection::close();
}

QString DatabaseHelper::storePath()
{
    if (!s_storePath.isEmpty())
        return s_storePath;
    const QString documents = PlatformPaths::instance().documentsDir();
    if (documents.isEmpty())
        return QString();
    return QDir(documents).filePath(kStoreFileName);
}

bool DatabaseHelper::ensureWorkingStore()
{
    const QString working = storePath();
    if (working.isEmpty())
        return false;
    if (!StoreConnection::isMissing(working))
        return true;
    const QString shipped = PlatformPaths::instance().pathForResource(QStringLiteral("portalDB"),
                                                                      QStringLiteral("sqlite"));
    if (shipped.isNull())
        return false;
    QDir().mkpath(QFileInfo(working).absolutePath());
    // An empty file there holds nothing to lose, and makes way for the copy.
    if (!StoreConnection::clearEmptyStore(working) || !QFile::copy(shipped, working))
        return false;
    // The working copy is written to (the shipped file may be read-only) and
    // will hold the user's mobile number: its owner alone reads it.
    QFile::setPermissions(working, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Whoever copied it, whatever reads it next (a catalogue screen comparing
    // versions, say) finds the seed services there, as after a launch.
    const QList<MobileServiceItemPtr> seeds = seedList() ? seedList()() : QList<MobileServiceItemPtr>();
    if (!seeds.isEmpty())
        seed(seeds);
    // Its groups are not on the home screen until the launch or the next
    // look at the store puts them there.
    s_storeNeedsLaunchWork = true;
    return true;
}

DatabaseHelper::SeedList& DatabaseHelper::seedList()
{
    static SeedList seeds;
    return seeds;
}

void DatabaseHelper::setSeedList(SeedList seeds)
{
    seedList() = std::move(seeds);
}

StoreConnection::Access DatabaseHelper::lookAgainAtStore()
{
    // A store that writes needs nothing more, unless it has not had the
    // launch's work: another part of the app may have copied it in, seeded
    // but with its groups not on the home screen.
    if (!s_storeNeedsLaunchWork && StoreConnection::access() == StoreConnection::Access::ReadWrite)
        return StoreConnection::Access::ReadWrite;
    ensureWorkingStore();
    const StoreConnection::Access access = StoreConnection::reopenIfReadOnly();
    if (access != StoreConnection::Access::ReadWrite)
        return access;
    s_storeNeedsLaunchWork = false;
    // The launch could not seed a store it could not write (one copied in
    // after it is seeded already), and without a store it showed every group
    // of the options file.
    DatabaseHelper store;
    if (seedList())
        store.insertWithArray(seedList()());
    const QList<GroupItem> groups = store.readGroupsFromDatabase();
    if (!groups.isEmpty())
        GroupItem::setList(groups);
    HomeScreenHook::refreshGroupItemsButtons();
    return access;
}

QString DatabaseHelper::GetDocumentDirectory()
{
    m_homeDir = PlatformPaths::instance().documentsDir();
    return m_homeDir.isEmpty() ? QString() : m_homeDir;
}

void DatabaseHelper::CopyDbToDocumentsFolder()
{
    ensureWorkingStore();
    // A store that takes no write would lose every change the user makes
    // without a word, and one that is missing would leave every group empty.
    s_storeNeedsLaunchWork = tellStoreTrouble();
}

bool DatabaseHelper::tellStoreTrouble()
{
    const QString trouble = storeTrouble();
    if (trouble.isNull())
        return false;
    showStoreAlert(trouble);
    return true;
}

void DatabaseHelper::insertWithArray(const QList<MobileServiceItemPtr>& list)
{
    seed(list);
}

void DatabaseHelper::seed(const QList<MobileServiceItemPtr>& list)
{
    SqliteConnection& store = StoreConnection::get();
    // The write transaction is taken before the store is asked whether it
    // has services, waiting on another writer as every write does: another
    // process that seeds the store meanwhile (a second copy of the app, an
    // older one) has then either seeded it before the question or waits for
    // this seeding to end, so a seed is never applied twice. A launch that
    // stops half way leaves the table empty, and the next launch seeds it
    // again.
    if (!store.isOpen() || !store.begin())
        return;
    bool seeded = false;
    {
        SqliteStatement probe(store.handle(), "SELECT serverId FROM services LIMIT 1");
        seeded = probe.isValid() && probe.step() == SqliteStatement::Step::Row;
    }
    if (seeded) {
        store.rollback();
        return;
    }
    // A row that fails is skipped, as before.
    SqliteStatement insert(store.handle(),
                           "INSERT INTO services (version, workflowContent, pageContent, dataContent, contentType, "
                           "serverId, info, type, description, showPlace, hasIcon) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    if (!insert.isValid()) {
        store.rollback();
        return;
    }
    for (const MobileServiceItemPtr& item : list) {
        if (!item)
            continue;
        insert.bindText(1, item->version());
        insert.bindText(2, item->workflowContent());
        insert.bindText(3, item->pageContent());
        insert.bindText(4, item->dataCPath());
        insert.bindInt(5, item->contentType());
        insert.bindInt(6, item->serverID());
        insert.bindText(7, item->info());
        insert.bindInt(8, item->type());
        insert.bindText(9, item->description());
        insert.bindInt(10, item->showPlace());
        insert.bindInt(11, item->hasIcon() ? 1 : 0);
        insert.step();
        insert.reset();
        insert.clearBindings();
    }
    if (!store.commit())
        store.rollback();
}

QList<MobileServiceItemPtr> DatabaseHelper::readFromDatabase(const QString& clause)
{
    QList<MobileServiceItemPtr> items;
    const std::optional<QByteArray> sql = servicesQuery(clause);
    if (!sql)
        return items;
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return items;
    SqliteStatement select(store.handle(), sql->constData());
    while (select.step() == SqliteStatement::Step::Row) {
        MobileServiceItemPtr item = MobileServiceItem::create();
        fillFromRow(*item, select, CaretRule::AllDefinitions);
        items.append(item);
    }
    return items;
}

MobileServiceItemPtr DatabaseHelper::getServiceItem(int serverId)
{
    MobileServiceItemPtr item = MobileServiceItem::create();
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return item;
    const QByteArray sql = QByteArray(kSelectServices) + " WHERE serverId = ?";
    SqliteStatement select(store.handle(), sql.constData());
    select.bindInt(1, serverId);
    // When several rows have the id, the last one wins.
    while (select.step() == SqliteStatement::Step::Row)
        fillFromRow(*item, select, CaretRule::DataPathOnly);
    return item;
}

QStringList DatabaseHelper::checkNewServices(int serverId)
{
    QStringList texts;
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return texts;
    SqliteStatement select(store.handle(), "SELECT version,description FROM services WHERE serverId = ?");
    select.bindInt(1, serverId);
    while (select.step() == SqliteStatement::Step::Row) {
        texts.append(select.columnText(0));
        texts.append(select.columnText(1));
    }
    return texts;
}

QHash<int, QString> DatabaseHelper::storedVersions()
{
    QHash<int, QString> versions;
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return versions;
    SqliteStatement select(store.handle(), "SELECT serverId, version FROM services ORDER BY rowid");
    while (select.step() == SqliteStatement::Step::Row) {
        const int serverId = select.columnInt(0);
        if (!versions.contains(serverId))
            versions.insert(serverId, select.columnText(1));
    }
    return versions;
}

std::optional<QSet<int>> DatabaseHelper::groupsWithServices()
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return std::nullopt;
    SqliteStatement select(store.handle(), "SELECT DISTINCT showPlace FROM services");
    return groupIds(select);
}

std::optional<QSet<int>> DatabaseHelper::groupsOfDownloadedServices()
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return std::nullopt;
    SqliteStatement select(store.handle(), "SELECT DISTINCT showPlace FROM services WHERE contentType = ?");
    select.bindInt(1, MobileServiceItem::SERVICE_INTERNET);
    return groupIds(select);
}

QVariantList DatabaseHelper::getServicesList()
{
    QVariantList descriptions;
    QVariantList ids;
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return descriptions;
    SqliteStatement select(store.handle(), "SELECT description, id FROM services");
    while (select.step() == SqliteStatement::Step::Row) {
        descriptions.append(select.columnText(0));
        ids.append(select.columnInt(1));
    }
    return descriptions + ids;
}

void DatabaseHelper::insertDownloadedServices(const MobileServiceItem& item)
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return;
    SqliteStatement insert(store.handle(), kInsertDownloaded);
    bindDownloadedColumns(insert, item);
    insert.step();
}

void DatabaseHelper::updateMobileServiceItem(const MobileServiceItem& item)
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return;
    SqliteStatement update(store.handle(), kUpdateDownloaded);
    bindDownloadedColumns(update, item);
    update.bindInt(kDownloadedColumns + 1, item.serverID());
    update.step();
}

bool DatabaseHelper::installDownloadedService(const MobileServiceItem& item)
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen() || !store.begin())
        return false;
    bool stored = false;
    if (const std::optional<bool> update = hasServiceRow(store, item.serverID())) {
        SqliteStatement write(store.handle(), *update ? kUpdateDownloaded : kInsertDownloaded);
        if (write.isValid()) {
            bindDownloadedColumns(write, item);
            if (*update)
                write.bindInt(kDownloadedColumns + 1, item.serverID());
            stored = write.step() == SqliteStatement::Step::Done;
        }
    }
    if (stored && store.commit())
        return true;
    store.rollback();
    return false;
}

bool DatabaseHelper::deleteService(int serverId)
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return false;
    SqliteStatement remove(store.handle(), "DELETE FROM services WHERE serverId = ?");
    remove.bindInt(1, serverId);
    return remove.step() == SqliteStatement::Step::Done;
}

void DatabaseHelper::insertDownloadedGroups(const QList<GroupItem>& list)
{
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return;
    // The old groups go only together with the arrival of the new ones.
    if (!store.begin())
        return;
    bool complete = false;
    {
        SqliteStatement remove(store.handle(), "DELETE FROM groups");
        complete = remove.step() == SqliteStatement::Step::Done;
    }
    if (complete) {
        SqliteStatement insert(store.handle(), "INSERT INTO groups (id, title, icon) values (?, ?, ?)");
        complete = insert.isValid();
        for (const GroupItem& group : list) {
            if (!complete)
                break;
            insert.bindInt(1, group._GroupId());
            insert.bindText(2, group._Title());
            insert.bindBlob(3, group._Base64Icon());
            complete = insert.step() == SqliteStatement::Step::Done;
            insert.reset();
            insert.clearBindings();
        }
    }
    if (complete && store.commit())
        return;
    store.rollback();
}

QList<GroupItem> DatabaseHelper::readGroupsFromDatabase()
{
    QList<GroupItem> groups;
    SqliteConnection& store = StoreConnection::get();
    if (!store.isOpen())
        return groups;
    SqliteStatement select(store.handle(), "SELECT id, title, icon FROM groups");
    while (select.step() == SqliteStatement::Step::Row) {
        // A downloaded id that leaves no room for the update and exit entries
        // above it cannot be a group of the home screen.
        if (select.columnInt(0) > GroupItem::kLargestGroupId)
            continue;
        GroupItem group(select.columnInt(0), select.columnText(1));
        group.set_Base64Icon(select.columnBlob(2));
        groups.append(group);
    }
    return groups;
}

void DatabaseHelper::readGroups()
{
    const QList<GroupItem> groups = readGroupsFromDatabase();
    if (groups.isEmpty())
        return;
    GroupItem::setList(groups);
    HomeScreenHook::refreshGroupItemsButtons();
}

bool DatabaseHelper::setActivation(const QString& mobileNo)
{
    SqliteConnection& store = StoreConnection::get();
    bool stored = false;
    if (store.isOpen()) {
        SqliteStatement insert(store.handle(), "INSERT INTO settings (mobileNo, activate) values (?, ?)");
        insert.bindText(1, mobileNo);
        insert.bindInt(2, 1);
        stored = insert.step() == SqliteStatement::Step::Done;
    }
    if (!stored) {
        ZeltoUtils::showMessageDialog(kActivationFailedMessage);
        return false;
    }
    AlertView* alert = ZeltoUtils::showMessageDialog(kActivationDone);
    m_alertOfActivitation = alert;
    if (!alert)
        return true;
    // The alert is the timer's context: an alert the user closed first takes
    // its timer with it.
    QPointer<AlertView> guard(alert);
    QTimer::singleShot(kActivationAlertMs, alert, [guard] {
        if (guard)
            guard->dismissWithClickedButtonIndex(0, true);
    });
    return true;
}

void DatabaseHelper::dismissAlert()
{
    if (m_alertOfActivitation)
        m_alertOfActivitation->dismissWithClickedButtonIndex(0, true);
}

AlertView* DatabaseHelper::alertOfActivitation() const
{
    return m_alertOfActivitation.data();
}

MobileSettings& DatabaseHelper::setMobileSettings(MobileSettings& record)
{
    readOptions(record);
    {
        SqliteConnection& store = StoreConnection::get();
        SqliteStatement select(store.handle(), "SELECT mobileNo FROM settings");
        SqliteStatement::Step step;
        while ((step = select.step()) == SqliteStatement::Step::Row) {
            record.setActivate(true);
            record.setMobileNo(select.columnText(0));
        }
        record.setActivateKnown(step == SqliteStatement::Step::Done);
    }
    if (record.DoDebug()) {
        record.setActivate(true);
        record.setMobileNo(MobileSettings::debugMobileNo());
    }
    return record;
}

void DatabaseHelper::readOptions(MobileSettings& record)
{
    const QString path = PlatformPaths::instance().pathForResource(QStringLiteral("s1"), QStringLiteral("bin"));
    QByteArray bytes;
    if (!path.isNull()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    readOptionsFrom(bytes, record);
}

void DatabaseHelper::readOptionsFrom(const QByteArray& bytes, MobileSettings& record)
{
    // A reader of its own: nothing read while the options load can move it.
    IOReader in(bytes);
    const int layout = ZeltoUtils::getSourceVersion();
    const auto text = [&in] { return withoutCarets(in.readString()); };
    try {
        record.setDefURL(text());
        const int32_t calendarId = in.readInt();
        if (record.calandarId() < 1)
            record.setCalandarId(calendarId);
        record.setShowChat(in.readBoolean());
        record.setDoDebug(in.readBoolean());
        record.setProgramType(in.readInt());
        if (layout >= 1)
            record.setDefaultModule(in.readInt());

        const QList<GroupItem> tableGroups = readGroupsFromDatabase();
        const QList<GroupItem> fileGroups = GroupItem::load(in);
        if (!tableGroups.isEmpty()) {
            record.setGroupItems(tableGroups);
            GroupItem::setList(tableGroups);
        } else {
            record.setGroupItems(fileGroups);
        }

        record.setDefaultTheme(Theme::load(in));
        record.setDefaultMenu(Menu::load(in));

        record.setMarqueeNewsUrl(text());
        record.setHasMem(in.readBoolean());
        record.setMemDescription(in.readString());
        record.setMemNumber(in.readString());
        record.setHasSms(in.readBoolean());
        MobileSettings::setSMS_MESSAGE(in.readString());
        record.setSmsMessage(MobileSettings::SMS_MESSAGE());
        record.setSmsNumber(in.readString());
        record.setSmsServerNum(record.smsNumber());
        record.setSmsPort(in.readInt());
        record.setHelpText(in.readString());
        record.setBuildDate(text());

        if (layout < 3)
            return;
        record.setRotationMode(in.readInt());
        in.readInt();  // the progress-box option of the file is not used
        record.setShowProgressBar(1);
        record.setPinchZoomImage(in.readInt());
        record.setShowUpdateNotification(in.readBoolean());
        record.setProfileFileName(text());
        record.setStyleFileName(text());
        record.setDefaultDownloadURL(text());
        record.setUseProxy(in.readBoolean());
        record.setSplashDelayTime(in.readInt());
        if (layout < 4)
            return;
        record.setWidgetModuleId(in.readInt());
        record.setWidgetTextFileName(text());
        record.setWidgetBitmapFileName(text());
    } catch (const DataScanException&) {
        // A file that ends early keeps every field read before the end.
    }
}
