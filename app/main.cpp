// brindle [--resources DIR] [--documents DIR] [--device phone|tablet]
#include "platform/PageHostWindow.h"

#include <QApplication>
#include <QCommandLineParser>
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
    parser.process(app);

    const QString device = parser.value("device");
    if (device != QLatin1String("phone") && device != QLatin1String("tablet")) {
        std::fprintf(stderr, "brindle: --device must be phone or tablet\n");
        return 2;
    }
    const QSize screen = device == QLatin1String("tablet") ? QSize(768, 1024) : QSize(320, 480);

    PageHostWindow window(screen);
    window.show();
    return app.exec();
}
