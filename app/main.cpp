// brindle [--resources DIR] [--documents DIR] [--device phone|tablet] [--location LAT,LON]
//
// One copy of the app runs on a Documents folder: a launch on a folder that a
// running copy holds says so and ends with status 1 once the user has read it.
//
// BRINDLE_EXIT_AFTER_FIRST_PAINT (for the start-up benchmark and the launch
// memory test):
//   "1"         launch as usual but without the launch's 1.0 s wait;
//   "with-wait" launch exactly as usual.
// Either way, once the window's first frame is painted, the app prints
// "first-paint-ms N" (milliseconds since main began), "vmrss-kb N" (its
// resident memory then) and "mapped-library NAME" for every shared library it
// has mapped, and quits.
#include "platform/DeviceInfo.h"
#include "platform/LocationManager.h"
#include "platform/PageHostWindow.h"
#include "platform/PersianFonts.h"
#include "platform/PlatformPaths.h"
#include "portal/BrindleAppDelegate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

void printMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                std::printf("vmrss-kb %s\n", line.mid(6).trimmed().split(' ').value(0).constData());
        }
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QSet<QString> seen;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int path = line.indexOf('/');
        if (path < 0 || !line.contains(".so"))
            continue;
        const QString name = QFileInfo(QString::fromLocal8Bit(line.mid(path))).fileName();
        if (!seen.contains(name)) {
            seen.insert(name);
            std::printf("mapped-library %s\n", qPrintable(name));
        }
    }
}

// Reports the first painted frame of the window it watches, then quits.
class FirstPaintReporter : public QObject {
public:
    explicit FirstPaintReporter(const QElapsedTimer& sinceStart)
        : m_sinceStart(sinceStart)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The children are painted in the same pass: the frame is done once this event is.
            QTimer::singleShot(0, this, [this] {
                std::printf("first-paint-ms %.3f\n", double(m_sinceStart.nsecsElapsed()) / 1e6);
                printMemory();
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_sinceStart;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // The web engine's sandbox refuses to start for root, and the table page
    // would take the app down with it; the pages it shows are our own HTML.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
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
    if (!PlatformPaths::makeDocumentsDir(documents)) {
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

    PageHostWindow window(DeviceInfo::instance().screenBounds().size().toSize());
    const QByteArray firstPaintProbe = qgetenv("BRINDLE_EXIT_AFTER_FIRST_PAINT");
    FirstPaintReporter firstPaintReporter(sinceStart);
    if (!firstPaintProbe.isEmpty())
        window.installEventFilter(&firstPaintReporter);
    if (firstPaintProbe == "1")
        BrindleAppDelegate::setWaiter([](std::chrono::milliseconds) {});
    BrindleAppDelegate delegate;
    const bool launched = delegate.didFinishLaunching(&window);
    const int status = app.exec();
    return launched ? status : 1;
}
