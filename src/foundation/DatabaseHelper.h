#pragma once
// The services, groups and settings operations of the local store
// "portalDB.sqlite", the first-launch seeding of the services table, and the
// options loader of MobileSettings.
//
// The store the operations open is the working copy in the Documents folder.
// It is copied from the shipped store only when no copy exists yet (an empty
// file, a copy cut short, counts as none), so the installed services, the
// downloaded groups, the sign-up row and the saved data sources survive a
// restart. Every operation does one piece of work with bound parameters on the
// app's one connection to the store (StoreConnection); a store that cannot be
// opened makes the operation do nothing and give its empty result.

#include "foundation/GroupItem.h"
#include "foundation/MobileServiceItem.h"
#include "foundation/StoreConnection.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class AlertView;
class MobileSettings;

class DatabaseHelper {
public:
    static const QString kStoreFileName;  // "portalDB.sqlite"

    // The orders in which the service lists read the services.
    static const QString kOrderByDescription;        // " ORDER BY description "
    static const QString kOrderByDescriptionLength;  // " Order BY length(description)"

    // What the launch tells the user of a working store that could not be
    // made, or that takes no write. Without a store no group lists a
    // service, and the messages of those cases say so.
    static const QString kDocumentsUnwritableMessage;
    static const QString kCopyFailedMessage;
    static const QString kStoreReadOnlyMessage;
    static const QString kStoreFileReadOnlyMessage;
    static const QString kStoreUnreadableMessage;
    // What the sign-up tells the user when its row could not be stored.
    static const QString kActivationFailedMessage;

    // Makes sure the working copy exists (see ensureWorkingStore).
    DatabaseHelper();

    // The working store's path: Documents/portalDB.sqlite, unless set.
    static QString storePath();
    // Also closes the connection to the store the old path named.
    static void setStorePath(const QString& path);
    // The seed services, asked for whenever a store is to be seeded; the
    // launch registers the portal's seed list. Without one nothing is seeded
    // but what a caller of insertWithArray hands it.
    using SeedList = std::function<QList<MobileServiceItemPtr>()>;
    static void setSeedList(SeedList seeds);
    // Copies the shipped store to the working path when no file is there yet,
    // or only an empty one, and seeds the copy at once, so that whatever part
    // of the app copied it, nothing reads it unseeded. False when the copy was
    // needed and failed.
    static bool ensureWorkingStore();
    // Looks again at a working store that was missing or took no write, since the
    // user may have mended the Documents folder or the file while the app runs:
    // the shipped store is copied when none is there (or an empty file) and the
    // folder takes it now, and a store opened to be read only is opened again. A
    // store that then takes writes gets what a launch on it would give it: the
    // seed services (while it has none), its groups, and a home screen button for
    // each group that lists a service, once: a store that reads and writes, and
    // has had that from the launch or an earlier look, is left as it is. What the
    // store can do then.
    static StoreConnection::Access lookAgainAtStore();

    // The Documents folder path (null when none is named); also sets homeDir.
    QString GetDocumentDirectory();
    // Copies the shipped store into Documents when no working copy exists;
    // an alert tells the user when that copy fails, and when the working store
    // can be read only (its folder or the file itself cannot be written) or
    // not at all.
    void CopyDbToDocumentsFolder();
    // Tells the user in an alert why the working store is missing, read only
    // or unreadable, as the launch does; false, with nothing shown, when it
    // reads and writes, or when it is another copy's now (which was told).
    static bool tellStoreTrouble();

    // Seeds services from the list while the table has no row. The question
    // and the inserts are one write transaction: whatever else writes the
    // store meanwhile, a seed is never applied twice.
    void insertWithArray(const QList<MobileServiceItemPtr>& list);
    // The services in the order named by the clause, which must be empty or
    // one of the two orders above; any other clause gives the empty list.
    QList<MobileServiceItemPtr> readFromDatabase(const QString& clause = QString());
    // Never null: a fresh record when no row has the id.
    MobileServiceItemPtr getServiceItem(int serverId);
    QStringList checkNewServices(int serverId);
    // The stored version of every service id, read in one pass (of several
    // rows with one id, the first row's, as checkNewServices gives it first).
    QHash<int, QString> storedVersions();
    // The ids of the groups that list at least one service; nothing when the
    // store cannot be read.
    std::optional<QSet<int>> groupsWithServices();
    // The same of the services installed from the catalogue alone.
    std::optional<QSet<int>> groupsOfDownloadedServices();
    // The descriptions of all rows, then their row ids as ints.
    QVariantList getServicesList();
    void insertDownloadedServices(const MobileServiceItem& item);
    void updateMobileServiceItem(const MobileServiceItem& item);
    // A downloaded service into the store in one transaction: the rows that
    // have its serverId are rewritten (every column, dataSLen included), or a
    // row is added when none has it. False, with the store as it was, when
    // the store cannot be opened or a statement fails.
    bool installDownloadedService(const MobileServiceItem& item);
    // False when the store cannot be opened or the delete did not run.
    bool deleteService(int serverId);

    void insertDownloadedGroups(const QList<GroupItem>& list);
    // The rows of the groups table, but for ids above GroupItem::kLargestGroupId.
    QList<GroupItem> readGroupsFromDatabase();
    // Loads the groups table into the group list and has the home screen
    // rebuild its buttons; an empty table changes nothing.
    void readGroups();

    // Stores the sign-up row and tells the user how it went.
    // True only when the sign-up row was stored.
    bool setActivation(const QString& mobileNo);
    // Closes the sign-up success alert if the user has not.
    void dismissAlert();

    // The options loader: the options file, then the settings rows, then the
    // debug flag. Returns the record; a store whose settings cannot be read
    // leaves the record's sign-up unknown (activateKnown).
    MobileSettings& setMobileSettings(MobileSettings& record);
    // Reads "s1.bin" into the record; a file that ends early keeps what was
    // read before the end.
    void readOptions(MobileSettings& record);
    // The same over the bytes of an options file.
    void readOptionsFrom(const QByteArray& bytes, MobileSettings& record);

    int dataId() const { return m_dataId; }
    void setDataId(int v) { m_dataId = v; }
    QString coltext() const { return m_coltext; }
    void setColtext(const QString& v) { m_coltext = v; }
    int colint() const { return m_colint; }
    void setColint(int v) { m_colint = v; }
    double coldbl() const { return m_coldbl; }
    void setColdbl(double v) { m_coldbl = v; }
    QString homeDir() const { return m_homeDir; }
    QObject* pageViewController() const { return m_pageViewController; }
    void setPageViewController(QObject* v) { m_pageViewController = v; }
    AlertView* alertOfActivitation() const;

private:
    static QString s_storePath;
    static SeedList& seedList();
    static void seed(const QList<MobileServiceItemPtr>& list);

    // The store has not had what a launch gives it: the launch found it
    // missing, read only or unreadable, or a store was copied in after the
    // launch (one was missing or empty by then: seeded, but its groups not on
    // the home screen), and lookAgainAtStore has not given it that since.
    static bool s_storeNeedsLaunchWork;

    int m_dataId = 0;
    QString m_coltext;
    int m_colint = 0;
    double m_coldbl = 0;
    QString m_homeDir;
    QPointer<AlertView> m_alertOfActivitation;
    QPointer<QObject> m_pageViewController;
};
