// The start-up shared by every fuzz target (LLVMFuzzerInitialize), and the
// build-time mode in which a target writes its seeds and dictionary and ends:
//
//     fuzz_<name> --write-seeds=DIR --write-dictionary=FILE
//
// libFuzzer passes arguments that begin with "--" on to the target untouched.
#include "support/FuzzTarget.h"

#include "foundation/DatabaseHelper.h"
#include "platform/PlatformPaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

struct Folders {
    QTemporaryDir root;
    QString resources() const { return root.filePath(QStringLiteral("resources")); }
    QString documents() const { return root.filePath(QStringLiteral("documents")); }
    QString pluginsWithoutEngine() const { return root.filePath(QStringLiteral("no-plugins")); }
};

Folders& folders()
{
    static Folders made;
    return made;
}

// One token a line, every byte that is not plain printable ASCII escaped.
QByteArray dictionaryText(const QList<QByteArray>& tokens)
{
    QByteArray text;
    for (const QByteArray& token : tokens) {
        text += '"';
        for (const char c : token) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\')
                text += c;
            else
                text += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
        }
        text += "\"\n";
    }
    return text;
}

// The --write-... mode; false when the arguments ask for it and it failed.
bool writeSeedsAndDictionary(const QString& seedsDir, const QString& dictionaryPath)
{
    FuzzSeeds seeds(QStringLiteral(BRINDLE_SAMPLE_DIR));
    fuzz::writeSeeds(seeds);
    if (seeds.seeds().isEmpty()) {
        std::fprintf(stderr, "no seeds: is the sample set in %s?\n", BRINDLE_SAMPLE_DIR);
        return false;
    }
    if (!seeds.writeTo(seedsDir))
        return false;
    QFile dictionary(dictionaryPath);
    return dictionary.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && dictionary.write(dictionaryText(fuzz::dictionary())) >= 0;
}

// A loopback port that refuses: every request, whatever host it names, is
// sent to it through the application proxy and fails at once.
quint16 refusingPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

QString fuzz::resourcesDir()
{
    return folders().resources();
}

QString fuzz::documentsDir()
{
    return folders().documents();
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    QString seedsDir;
    QString dictionaryPath;
    for (int i = 1; i < *argc; ++i) {
        const QString argument = QString::fromLocal8Bit((*argv)[i]);
        if (argument.startsWith(QLatin1String("--write-seeds=")))
            seedsDir = argument.section(QLatin1Char('='), 1);
        else if (argument.startsWith(QLatin1String("--write-dictionary=")))
            dictionaryPath = argument.section(QLatin1Char('='), 1);
    }

    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(folders().resources());
    QDir().mkpath(folders().documents());
    QDir().mkpath(folders().pluginsWithoutEngine());
    // The table page's web engine would start a browser for each input;
    // without its plugin the page shows that it has none.
    qputenv("BRINDLE_PLUGIN_DIR", QFile::encodeName(folders().pluginsWithoutEngine()));

    // Never destroyed, like the targets' own windows: libFuzzer ends the
    // process with exit().
    static int appArgc = 1;
    static char* appArgv[] = { (*argv)[0], nullptr };
    new QApplication(appArgc, appArgv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});

    if (!seedsDir.isEmpty() || !dictionaryPath.isEmpty())
        std::exit(writeSeedsAndDictionary(seedsDir, dictionaryPath) ? 0 : 1);

    PlatformPaths::instance().setResourcesDir(folders().resources());
    PlatformPaths::instance().setDocumentsDir(folders().documents());
    DatabaseHelper::setStorePath(QDir(folders().documents()).filePath(QStringLiteral("no-store.sqlite")));
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), refusingPort()));
    return 0;
}
