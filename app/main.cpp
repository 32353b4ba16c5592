// brindle [--resources DIR] [--documents DIR] [--device phone|tablet] [--location LAT,LON]
#include "engine/NorvikWebRequestHook.h"
#include "platform/DeviceInfo.h"
#include "platform/LocationManager.h"
#include "platform/PageHostWindow.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "portal/BrindleAppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brindle"));
    QApplication::setLayoutDirection(Qt::RightToLeft);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"resources", "Folder of the shipped files.", "DIR", QStringLiteral(BRINDLE_SAMPLE_DIR)});
    parser.addOption({"documents", "Writable Documents folder.", "DIR",
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)});
    parser.addOption({"device", "phone (320x480) or tablet (768x1024).", "KIND", QStringLiteral("phone")});
    parser.addOption({"location", "A fixed position for the location reader.", "LAT,LON"});
    parser.process(app);

    if (!DeviceInfo::instance().setIdiomByName(parser.value("device"))) {
        std::fprintf(stderr, "brindle: --device must be phone or tablet\n");
        return 2;
    }
    const QString documents = parser.value("documents");
    if (!QDir().mkpath(documents)) {
        std::fprintf(stderr, "brindle: cannot create the Documents folder %s\n", qPrintable(documents));
        return 2;
    }
    PlatformPaths::instance().setResourcesDir(parser.value("resources"));
    PlatformPaths::instance().setDocumentsDir(documents);
    if (parser.isSet("location")) {
        const auto coordinate = LocationProvider::parse(parser.value("location"));
        if (!coordinate) {
            std::fprintf(stderr, "brindle: --location must be LAT,LON\n");
            return 2;
        }
        LocationProvider::instance().setFixedCoordinate(coordinate);
    }

    PersianFonts::install();
    NorvikWebRequestHook::install();

    PageHostWindow window(DeviceInfo::instance().screenBounds().size().toSize());
    BrindleAppDelegate delegate;
    delegate.didFinishLaunching(&window);
    return app.exec();
}
