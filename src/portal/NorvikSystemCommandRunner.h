// The engine-level system commands: what a service's `systemCommand` reaches
// first. Twenty names are answered here (text and date helpers, the location,
// text messages, web addresses, saving a data source, the interface language
// and the design files); every other name goes on to the shared portal runner.
// The runner keeps nothing itself; "GpsConnect" leaves the shared location
// reader behind.
#pragma once

#include "engine/NorvikLocalVariableProvidor.h"

#include <QString>
#include <QStringList>

class GeoLocation;
class MobileServiceItem;
class NorvikCommandRunner;
class SystemCommandArguments;

class NorvikSystemCommandRunner {
public:
    // Makes the engine's `systemCommand` run here, and the prayer page's back
    // action run "backToPortal". Start-up calls it once.
    static void install();

    static void runSystemCommand(const QString& name, const NorvikScopePtr& params, NorvikCommandRunner& runner,
        MobileServiceItem* item);
    // The download command: starts a DownloadManager with the arguments.
    static void downloadWebAddress(const NorvikScopePtr& params, NorvikCommandRunner& runner);

    // The names answered here, in the order they are tested.
    static QStringList commandNames();

    // The reader that "GpsConnect" made last; null before the first.
    static GeoLocation* sharedLocation();
    // Drops the shared location reader (tests).
    static void resetForTesting();

private:
    using Command = void (*)(const SystemCommandArguments& args, MobileServiceItem* item);
    struct Entry {
        const char* name;
        Command run;
    };
    static const Entry kCommands[];

    static void exit(const SystemCommandArguments& args, MobileServiceItem* item);
    static void getLength(const SystemCommandArguments& args, MobileServiceItem* item);
    static void striphtml(const SystemCommandArguments& args, MobileServiceItem* item);
    static void getToday(const SystemCommandArguments& args, MobileServiceItem* item);
    static void getKernelVersion(const SystemCommandArguments& args, MobileServiceItem* item);
    static void getVersion(const SystemCommandArguments& args, MobileServiceItem* item);
    static void stringReplace(const SystemCommandArguments& args, MobileServiceItem* item);
    static void subString(const SystemCommandArguments& args, MobileServiceItem* item);
    static void jalali2GregorianDate(const SystemCommandArguments& args, MobileServiceItem* item);
    static void gpsGetMyLocation(const SystemCommandArguments& args, MobileServiceItem* item);
    static void gpsConnect(const SystemCommandArguments& args, MobileServiceItem* item);
    static void smsSend(const SystemCommandArguments& args, MobileServiceItem* item);
    static void gotoWebAddress(const SystemCommandArguments& args, MobileServiceItem* item);
    static void download(const SystemCommandArguments& args, MobileServiceItem* item);
    static void saveDataSource(const SystemCommandArguments& args, MobileServiceItem* item);
    static void getApplication(const SystemCommandArguments& args, MobileServiceItem* item);
    static void languageSet(const SystemCommandArguments& args, MobileServiceItem* item);
    static void languageGet(const SystemCommandArguments& args, MobileServiceItem* item);
    static void languageGetList(const SystemCommandArguments& args, MobileServiceItem* item);
    static void setDefaultPath(const SystemCommandArguments& args, MobileServiceItem* item);
};
