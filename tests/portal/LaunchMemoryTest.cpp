// What a launch holds: the real app, started on the sample set and left at its
// home screen, maps none of the libraries it loads only on first use (the web
// engine's Qt WebEngine, with the Qt Quick and QML beneath it and the LLVM of
// the GL stack it sets up; the media engine's FFmpeg and Qt Multimedia; the
// map's PROJ; the image plugins Qt loads to recognise a picture) and stays within its memory budget. The app reports both itself once its first frame
// is painted (its first-paint probe). Under a virtual X display when xvfb-run
// is there, as a user would run it; offscreen otherwise.
#include "support/Waits.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kBudgetKb = 40 * 1024;

struct LaunchReport {
    int residentKb = -1;
    QStringList libraries;
    QString errors;
};

LaunchReport launchToHomeScreen()
{
    QTemporaryDir documents;
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BRINDLE_EXIT_AFTER_FIRST_PAINT"), QStringLiteral("1"));
    QString program = QStringLiteral(BRINDLE_APP_PATH);
    QStringList arguments { QStringLiteral("--documents"), documents.path(), QStringLiteral("--resources"),
        QStringLiteral(BRINDLE_SAMPLE_DIR) };
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (!xvfbRun.isEmpty()) {
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        arguments.prepend(program);
        arguments = QStringList { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x1024x24") } + arguments;
        program = xvfbRun;
    } else {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    app.setProcessEnvironment(environment);
    app.start(program, arguments);
    LaunchReport report;
    if (!app.waitForFinished(kComesWithinMs)) {
        app.kill();
        app.waitForFinished(kComesWithinMs);
    }
    report.errors = QString::fromLocal8Bit(app.readAllStandardError());
    const QString output = QString::fromLocal8Bit(app.readAllStandardOutput());
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("vmrss-kb ")))
            report.residentKb = line.mid(9).toInt();
        else if (line.startsWith(QLatin1String("mapped-library ")))
            report.libraries << line.mid(15);
    }
    return report;
}

} // namespace

TEST(LaunchMemoryTest, TheHomeScreenMapsNothingLoadedOnFirstUseAndStaysWithinItsBudget)
{
#ifdef BRINDLE_SANITIZE
    GTEST_SKIP() << "the sanitizers' shadow memory is no measure of the app's own";
#endif
    const LaunchReport report = launchToHomeScreen();
    ASSERT_GT(report.residentKb, 0) << "the app reported no first paint: " << report.errors.toStdString();
    // The launch itself is ours: its own libraries and Qt's widgets are there.
    EXPECT_TRUE(report.libraries.filter(QStringLiteral("libQt6Widgets")).size() == 1);

    const QRegularExpression heavy(QStringLiteral(
        "^lib(Qt6WebEngine|Qt6Quick|Qt6Qml|LLVM|Qt6Multimedia|avcodec|avformat|avutil|swscale|swresample|proj)"));
    EXPECT_TRUE(report.libraries.filter(heavy).isEmpty()) << report.libraries.filter(heavy).join(QLatin1Char(' ')).toStdString();
    // The shipped pictures are told by their bytes: no image plugin is loaded
    // only to be asked whether it recognises them.
    const QRegularExpression asked(QStringLiteral("^libq(tiff|tga|icns|mng|wbmp|ico|svg)\\.so"));
    EXPECT_TRUE(report.libraries.filter(asked).isEmpty()) << report.libraries.filter(asked).join(QLatin1Char(' ')).toStdString();
    EXPECT_LE(report.residentKb, kBudgetKb);
}
