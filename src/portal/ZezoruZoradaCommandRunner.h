// The portal's system commands: every name the engine-level runner does not
// know. One shared runner serves every service, so its image table lasts from
// one command (and one service) to the next. It opens the built-in screens,
// ends a service ("backToPortal", "moduleFinished"), calls the portal's web
// service for a signed-up user (and lays the sign-up screen over a signed-out
// user's call), shows a design-profile dialog, and computes dates, names and
// checks for a service.
//
// It keeps the month calendar screen it opened ("showCalendar") until that
// screen's back button closes it (deallocCalendar), and drives the sound
// player and the video front end ("PlaySound", "StopSound",
// "PlaySoundSetEndToPart", "playVideoOnline").
#pragma once

#include "content/HolidayAppDelegate.h"
#include "content/HolidaySqliteDataSource.h"
#include "content/OrrelViewController.h"
#include "engine/NorvikLocalVariableProvidor.h"
#include "platform/UINavigationController.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class MobileServiceItem;
class NorvikCommandRunner;
class SystemCommandArguments;

class ZezoruZoradaCommandRunner {
public:
    ~ZezoruZoradaCommandRunner();

    static ZezoruZoradaCommandRunner& getInstance();
    // Drops the shared runner, as in a fresh process (tests).
    static void resetForTesting();

    void runSystemCommand(const QString& name, const NorvikScopePtr& params, NorvikCommandRunner& runner,
        MobileServiceItem* item);

    // The forty names, in the order they are tested.
    static QStringList commandNames();

    // The month number of a three-letter English month name in any case; 0 for any other text.
    static int setMonth(const QString& text);
    // Whether a national ID of 8, 9 or 10 digits passes its check digit.
    static bool checkNationalCode(const QString& text);
    // "we/we_%dd.png" with the picture number of a weather code.
    static QString weatherPictureName(int pictureId);
    // The two file commands (into the Documents folder's "Downloads/").
    static void saveToFile(const NorvikScopePtr& params);
    static void saveImageToFile(const NorvikScopePtr& params);

    // Lays a book's splash on the page host; its index follows (the image name is not used).
    static void showSplash(const QString& image, const QString& book);
    // The media commands.
    static void playSoundCommand(const SystemCommandArguments& args, MobileServiceItem* item);
    static void stopSoundCommand(const SystemCommandArguments& args, MobileServiceItem* item);
    static void playVideoCommand(const SystemCommandArguments& args, MobileServiceItem* item);

    // The catalogue screen: kAllServices lists new and updated services,
    // kNewServicesOnly new ones; any other kind lists both.
    static constexpr int kAllServices = 1;
    static constexpr int kNewServicesOnly = 2;
    static void ShowUpdatedServices(int kind);

    // The page-ending commands, also run by the prayer page's back action (no item).
    static void backToPortal(MobileServiceItem* item);
    static void moduleFinished(MobileServiceItem* item);

    const QHash<QString, QImage>& imgTable() const { return m_imgTable; }

    // The calendar screen's back button: the screen goes off and is released.
    void deallocCalendar();
    // The calendar screen of the last "showCalendar", while it is open.
    OrrelViewController* orrel() const { return m_orrel; }
    UINavigationController* navController() const { return m_navController; }

private:
    using Command = void (ZezoruZoradaCommandRunner::*)(const SystemCommandArguments& args, MobileServiceItem* item);
    struct Entry {
        const char* name;
        Command run;
    };
    static const Entry kCommands[];

    void doNothing(const SystemCommandArguments& args, MobileServiceItem* item);
    void showCalendar(const SystemCommandArguments& args, MobileServiceItem* item);
    void getPhoneSpecialKey(const SystemCommandArguments& args, MobileServiceItem* item);
    void runBackToPortal(const SystemCommandArguments& args, MobileServiceItem* item);
    void runModuleFinished(const SystemCommandArguments& args, MobileServiceItem* item);
    void showNahjBook(const SystemCommandArguments& args, MobileServiceItem* item);
    void showVerselinBook(const SystemCommandArguments& args, MobileServiceItem* item);
    void showSahifeBook(const SystemCommandArguments& args, MobileServiceItem* item);
    void showPrayTimesPage(const SystemCommandArguments& args, MobileServiceItem* item);
    void showCityDBSearch(const SystemCommandArguments& args, MobileServiceItem* item);
    void showCityDB(const SystemCommandArguments& args, MobileServiceItem* item);
    void webServiceCall(const SystemCommandArguments& args, MobileServiceItem* item);
    void showUpdatedServicesCommand(const SystemCommandArguments& args, MobileServiceItem* item);
    void showNewServicesCommand(const SystemCommandArguments& args, MobileServiceItem* item);
    void showAvailableListServices(const SystemCommandArguments& args, MobileServiceItem* item);
    void getWeatherPicName(const SystemCommandArguments& args, MobileServiceItem* item);
    void removeDateSlashes(const SystemCommandArguments& args, MobileServiceItem* item);
    void addDateSlashes(const SystemCommandArguments& args, MobileServiceItem* item);
    void getDate(const SystemCommandArguments& args, MobileServiceItem* item);
    void getPrevYear(const SystemCommandArguments& args, MobileServiceItem* item);
    void greg2jalali(const SystemCommandArguments& args, MobileServiceItem* item);
    void setScale(const SystemCommandArguments& args, MobileServiceItem* item);
    void fetchImage(const SystemCommandArguments& args, MobileServiceItem* item);
    void addImage(const SystemCommandArguments& args, MobileServiceItem* item);
    void resetImgTable(const SystemCommandArguments& args, MobileServiceItem* item);
    void gtojYear(const SystemCommandArguments& args, MobileServiceItem* item);
    void gtoj(const SystemCommandArguments& args, MobileServiceItem* item);
    void changePersianK(const SystemCommandArguments& args, MobileServiceItem* item);
    void runCheckNationalCode(const SystemCommandArguments& args, MobileServiceItem* item);
    void checkInternetConnection(const SystemCommandArguments& args, MobileServiceItem* item);
    void getRandomNumber(const SystemCommandArguments& args, MobileServiceItem* item);
    void runSaveToFile(const SystemCommandArguments& args, MobileServiceItem* item);
    void runSaveImageToFile(const SystemCommandArguments& args, MobileServiceItem* item);
    void androidApplicationInstalled(const SystemCommandArguments& args, MobileServiceItem* item);
    void showDialogModal(const SystemCommandArguments& args, MobileServiceItem* item);
    void playSound(const SystemCommandArguments& args, MobileServiceItem* item);
    void stopSound(const SystemCommandArguments& args, MobileServiceItem* item);
    void playSoundSetEndToPart(const SystemCommandArguments& args, MobileServiceItem* item);
    void playVideoOnline(const SystemCommandArguments& args, MobileServiceItem* item);

    static void raiseSignal(const SystemCommandArguments& args, const QString& signalArgument);

    QHash<QString, QImage> m_imgTable;
    // The navigation belongs to the page host; the screen and its delegate to the navigation.
    QPointer<OrrelViewController> m_orrel;
    QPointer<HolidayAppDelegate> m_had;
    std::unique_ptr<HolidaySqliteDataSource> m_dataSource;
    QPointer<UINavigationController> m_navController;

    static inline std::unique_ptr<ZezoruZoradaCommandRunner> s_instance;
};
