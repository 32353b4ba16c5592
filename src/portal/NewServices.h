// The catalogue client's first half and its screen. It asks the catalogue
// server for its service list, compares it with the services in the store,
// and lists what is new (an id the store does not have) or updated (a later
// version than the stored one). A tap on a listed service downloads it
// (ServiceUpdater) and installs it here.
//
// Used three ways:
// - the silent check at launch (startSilentCheck): never shown; when the
//   comparison finds something it announces it (ZeltoNotificationManager),
//   and it shows nothing else, not even when the server cannot be reached;
// - the user's check ("ShowUpdatedServices", "ShowNewServices"): presented
//   on the page host, it asks for the list as its view loads, under the
//   progress box (whose "انصراف" ends the request), and says so when the
//   server could not be reached;
// - the groups refresh (refreshGroups): never shown, it replaces the stored
//   groups and the home screen's buttons. It runs after an install while a
//   service installed from the catalogue names a group the home screen lacks,
//   and at launch when that is still so: the groups list of an install may
//   never have come (the server failed it, or the app ended before it came),
//   and the store alone says so, since a service's group is its group id.
//   After an install the user hears when the list did not bring its group.
// A silent object goes once its request has ended.
//
// The last comparison is class state, shared by every object: the launch
// notice reads what it left. A screen lists the comparison that its own list
// brought, and a tap on a row installs that row's entry of it: a comparison
// that the launch check or another screen publishes later changes neither what
// the screen shows nor what its rows install. A notice that waits for a box
// counts the services of its comparison against the store again once the box
// has gone, since the user may have installed some under it. The answers come
// as bytes and are read by CatalogueReader; the list is compared with the
// store in one read, however long it is. A list is read a slice of records at
// a time, each in its own turn of the event loop, so that a long list never
// holds the window: the comparison is published, and the request ends, once
// the whole list has been read. A screen closed meanwhile stops the reading.
#pragma once

#include "content/ContentListScreen.h"
#include "engine/NorvikRequestDataReceiver.h"
#include "engine/NorvikRequestSender.h"
#include "foundation/GroupItem.h"
#include "portal/CatalogueEntry.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class PortalViewController;
class ServiceUpdater;
class UIActivityIndicatorView;

class NewServices : public ContentListScreen, public NorvikRequestDataReceiver {
    Q_OBJECT
public:
    static inline const QString kNewTitle = QStringLiteral("سرویس‌های جدید");
    static inline const QString kUpdateTitle = QStringLiteral("به‌روزرسانی سرویس‌ها");
    static inline const QString kNoAccess = QStringLiteral("عدم امکان دسترسي به سرور");
    static inline const QString kServerError = QStringLiteral("بروز خطاي داخلي سرور");
    static inline const QString kReceiveError = QStringLiteral("بروز خطا در دریافت اطلاعات");
    static inline const QString kDataError = QStringLiteral("بروز خطا در دریافت منابع داده");
    static inline const QString kUpToDate = QStringLiteral("شما آخرین نسخه نرم‌افزار را در اختیار دارید.");
    static inline const QString kNeedsNewerKernel = QStringLiteral(
        "نسخه نصب شده بر روی تلفن همراه قابلیت اجرای این نسخه را ندارد. لطفا جدیدترین نسخه را دریافت کنید");
    static inline const QString kInstalled = QStringLiteral("دریافت انجام شد");
    static inline const QString kNotStored =
        QStringLiteral("نصب سرویس انجام نشد؛ اطلاعات برنامه اکنون قابل نوشتن نیست. لطفا بعدا دوباره تلاش نمایید.");
    static inline const QString kGroupNotReceived =
        QStringLiteral("گروه سرویس دریافت نشد؛ در اجرای بعدی برنامه دوباره درخواست می‌شود.");
    static inline const QString kUpdatedRow = QStringLiteral("(به‌روز شده) %1 - %2");
    static inline const QString kNewRow = QStringLiteral("(جديد) %1 - %2");
    static inline const QString kNeedsKernelRow = QStringLiteral("+ %1");
    // The records of a list read in one turn of the event loop.
    static constexpr int kRecordsPerStep = 5000;

    // What the last comparison found (class state).
    struct Comparison {
        QList<CatalogueEntry> newServices;
        QList<CatalogueEntry> updatedServices;
        int newCount = 0;
        // 0 when the comparing object listed new services only.
        int updateCount = 0;
    };
    static const Comparison& lastComparison() { return s_comparison; }
    // Forgets it, as in a fresh process (tests).
    static void resetForTesting();

    explicit NewServices(bool onlyNew = false, QObject* parent = nullptr);
    ~NewServices() override;

    // The launch check: a hidden object owned by `owner` asks for the list now.
    static NewServices* startSilentCheck(QObject* owner);
    // The groups refresh: a hidden object asks for the groups list now.
    static NewServices* refreshGroups();
    // The same after an install into `groupId`: when the list does not bring
    // that group, the user is told so.
    static NewServices* refreshGroupsFor(int groupId);
    // Whether a service installed from the catalogue names a group that the
    // home screen has not loaded.
    static bool groupsMissing();
    // Presents a screen on the page host, or over the home screen when the
    // page host is off the window; null without either.
    static NewServices* present(bool onlyNew);

    void initRequest();
    // The answer as text, as the engine's receivers take it.
    void gotResponse(const QString& text) override;
    // The answer as the sender hands it over.
    void gotResponseAsNSData(const QByteArray& bytes) override;
    void analyzeGroups(const QList<GroupItem>& groups);
    void createNotification(int newCount, int updatedCount);
    // The notice's text for n new and u updated services; empty for none.
    static QString notificationText(int newCount, int updatedCount, const Comparison& comparison);
    // An alert over the app, unless this object checks silently.
    void showMessageDialog(const QString& text);
    // The install step, once the ServiceUpdater has the four parts.
    void afterRecieveServiceData(bool isUpdate);

    // The row texts, updated services first.
    static QString rowText(const CatalogueEntry& entry, bool updated);
    // The entry of this object's own comparison that the row shows.
    const CatalogueEntry* entryAtRow(int row) const;

    bool onlyNew() const { return m_onlyNew; }
    void setOnlyNew(bool on) { m_onlyNew = on; }
    bool silentCheck() const { return m_silentCheck; }
    void setSilentCheck(bool on) { m_silentCheck = on; }
    bool groupsCheck() const { return m_groupsCheck; }
    void setGroupsCheck(bool on) { m_groupsCheck = on; }
    ServiceUpdater* serviceUpdater() const { return m_serviceUpdater.get(); }
    NorvikRequestSender* request() const { return m_request.data(); }
    UIActivityIndicatorView* spinner() const { return m_spinner; }

protected:
    UIView* loadView() override;
    void didSelectRow(int row) override;
    QFont rowFont() const override;
    QString stripMeasureText() const override { return QStringLiteral("ss"); }
    void closing() override;

private:
    struct ListReading;

    static NewServices* startGroupsRefresh(std::optional<int> awaitedGroup);
    void receive(QByteArray answer);
    void readGroups(QByteArray answer);
    // The list's steps: the first parses it and reads the store, each of
    // the others reads and compares the next records; the last publishes.
    void readListStep();
    void analyzeServicesXMLNode(Comparison comparison);
    // What of the services a comparison counted the store still lacks, or
    // holds at an earlier version, now.
    static Comparison stillOffered(const Comparison& comparison);
    void reloadRows();
    // The request is over, answered or not: the spinner stops, and a silent
    // object goes.
    void requestEnded();

    static Comparison s_comparison;

    // What this object's own list found: the rows on show and what they install.
    Comparison m_listed;
    QPointer<NorvikRequestSender> m_request;
    bool m_onlyNew = false;
    std::unique_ptr<ServiceUpdater> m_serviceUpdater;
    bool m_silentCheck = false;
    bool m_groupsCheck = false;
    // The group an install waits for from this groups refresh.
    std::optional<int> m_awaitedGroup;
    UIActivityIndicatorView* m_spinner = nullptr;
    std::unique_ptr<ListReading> m_listReading;
};
