// Every test program runs inside one QApplication so that timers, widgets and the
// network stack have the real main loop beneath them, and draws its text in the
// app's own font, loaded from the generated sample set as the app loads it from
// its resources folder.
#include "platform/PersianFonts.h"
#include "support/PrivateNetwork.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt wants a runtime folder of the user's own, mode 0700; without one it warns
// on every start. The tests get one private folder per user.
void usePrivateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder = "/tmp/brindle-runtime-" + QByteArray::number(getuid());
    mkdir(folder.constData(), 0700);
    struct stat info {};
    if (lstat(folder.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
        std::fprintf(stderr, "tests: %s is not a folder of ours; XDG_RUNTIME_DIR stays unset\n", folder.constData());
        return;
    }
    if ((info.st_mode & 0777) != 0700)
        chmod(folder.constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", folder);
}

} // namespace

int main(int argc, char** argv)
{
    PrivateNetwork::enterWhenAsked();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine's sandbox cannot start for root (tests run as root here and in CI).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    usePrivateRuntimeFolder();
    QApplication app(argc, argv);
    PersianFonts::loadApplicationFonts(QStringLiteral(BRINDLE_SAMPLE_DIR));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
