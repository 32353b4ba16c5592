// brindle-gen --data DIR --out DIR: writes every shipped file of the sample set.
// The group buttons carry their titles in the app font: the build derives it
// into the output folder first, and a build without it draws them in Noto.
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

#include "gen/BooksGenerator.h"
#include "gen/CityGuideGenerator.h"
#include "gen/CalendarEventsGenerator.h"
#include "gen/CalendarImagesGenerator.h"
#include "gen/DataSourceDefinitionGenerator.h"
#include "gen/DesignFilesGenerator.h"
#include "gen/GroupIconsGenerator.h"
#include "gen/JsonSource.h"
#include "gen/LanguageTableGenerator.h"
#include "gen/MapTilesGenerator.h"
#include "gen/PortalDbGenerator.h"
#include "gen/PortalImagesGenerator.h"
#include "gen/PrayerTimesGenerator.h"
#include "gen/SampleImagesGenerator.h"
#include "gen/SampleMediaGenerator.h"
#include "gen/ServiceTextGenerator.h"
#include "gen/ServicesBinGenerator.h"
#include "gen/SettingsBinGenerator.h"
#include "gen/VenueMapGenerator.h"

namespace {

struct Generator {
    const char* what;
    void (*run)(const QString& dataDir, const QString& outDir);
};

// Each generator reads its sources from the data folder and writes its files into the output folder.
const Generator kGenerators[] = {
    {"s1.bin", [](const QString& data, const QString& out) {
         generateSettingsBin(readJsonSource(data + "/settings.json").object(), out + "/s1.bin");
     }},
    {"d.bin", [](const QString& data, const QString& out) {
         generateServicesBin(readJsonSource(data + "/services.json").object(), out + "/d.bin");
     }},
    {"L.bin", [](const QString& data, const QString& out) {
         generateLanguageTable(readJsonSource(data + "/language.json").object(), out + "/L.bin");
     }},
    {"d<id>.x", [](const QString& data, const QString& out) { generateDataSourceDefinitions(data, out); }},
    {"portalDB.sqlite", [](const QString&, const QString& out) { generatePortalDb(out + "/portalDB.sqlite"); }},
    {"profiletest.x, styletest.x", [](const QString& data, const QString& out) { generateDesignFiles(data, out); }},
    {"p<id>.x, w<id>.x", [](const QString& data, const QString& out) { generateServiceTexts(data, out); }},
    {"ptt<programType>.bin", [](const QString& data, const QString& out) {
         generatePrayerTimesTable(readJsonSource(data + "/prayertimes.json").object(), out);
     }},
    {"portal images", [](const QString& data, const QString& out) {
         generatePortalImages(readJsonSource(data + "/settings.json").object(),
             readJsonSource(data + "/services.json").object(), out);
     }},
    {"group buttons", [](const QString& data, const QString& out) {
         generateGroupIcons(readJsonSource(data + "/settings.json").object().value("groups").toArray(),
             groupTitleFontFamily(out), out);
     }},
    {"sample pictures", [](const QString&, const QString& out) { generateSampleImages(out); }},
    {"books", [](const QString& data, const QString& out) { generateBooks(data, out); }},
    {"city guide", [](const QString& data, const QString& out) {
         generateCityGuide(readJsonSource(data + "/cityguide.json").object(), out);
     }},
    {"m.bin", [](const QString& data, const QString& out) { generateVenueMap(data, out); }},
    {"map tiles", [](const QString& data, const QString& out) { generateMapTiles(data, out); }},
    {"e_<j|i|g>_<month>.bin", [](const QString& data, const QString& out) {
         generateCalendarEvents(readJsonSource(data + "/calendar/events.json").object(), out);
     }},
    {"mycalendar.htm", [](const QString& data, const QString& out) { generateCalendarPage(data, out); }},
    {"calendar pictures", [](const QString&, const QString& out) { generateCalendarImages(out); }},
    {"sounds, clip and player buttons", [](const QString&, const QString& out) { generateSampleMedia(out); }},
};

} // namespace

int main(int argc, char** argv)
{
    // The map tiles' labels and the group buttons' titles need fonts, and fonts
    // need a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"data", "Folder of the readable sources.", "DIR"});
    parser.addOption({"out", "Folder to write the shipped files into.", "DIR"});
    parser.process(app);
    if (!parser.isSet("data") || !parser.isSet("out")) {
        std::fprintf(stderr, "usage: brindle-gen --data DIR --out DIR\n");
        return 2;
    }
    const QString dataDir = parser.value("data");
    const QString outDir = parser.value("out");
    QDir().mkpath(outDir);
    for (const Generator& generator : kGenerators) {
        try {
            generator.run(dataDir, outDir);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "brindle-gen: %s: %s\n", generator.what, error.what());
            return 1;
        }
    }
    return 0;
}
