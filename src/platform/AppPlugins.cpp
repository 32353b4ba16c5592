#include "platform/AppPlugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

namespace {

QStringList pluginFolders()
{
    const QString fromEnvironment = qEnvironmentVariable("BRINDLE_PLUGIN_DIR");
    if (!fromEnvironment.isEmpty())
        return { fromEnvironment };
    QStringList folders;
    const QString programFolder = QCoreApplication::applicationDirPath();
    folders << programFolder + QStringLiteral("/../plugins") << programFolder + QStringLiteral("/plugins");
#ifdef BRINDLE_PLUGIN_DIR
    folders << QStringLiteral(BRINDLE_PLUGIN_DIR);
#endif
    return folders;
}

} // namespace

QObject* AppPlugins::instance(const QString& fileName, QString& error)
{
    for (const QString& folder : pluginFolders()) {
        const QString path = QDir(folder).absoluteFilePath(fileName);
        if (!QFileInfo::exists(path))
            continue;
        QPluginLoader loader(path);
        if (QObject* root = loader.instance())
            return root;
        error = loader.errorString();
        return nullptr;
    }
    error = QStringLiteral("%1 was not found in: %2").arg(fileName, pluginFolders().join(QStringLiteral(", ")));
    return nullptr;
}
