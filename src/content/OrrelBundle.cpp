#include "content/OrrelBundle.h"

#include "platform/PlatformPaths.h"
#include "toolkit/ProfileMaker.h"

#include <QHash>

QImage OrrelBundle::image(const QString& name)
{
    // Every tile draws several pictures at each repaint: keep what was read,
    // per resources folder, as the folder may change between runs of the screen.
    static QHash<QString, QImage> s_images;
    const QString key = PlatformPaths::instance().resourcesDir() + QLatin1Char('\n') + name;
    const auto kept = s_images.constFind(key);
    if (kept != s_images.constEnd())
        return *kept;
    const QImage read = ProfileMaker::bundleImage(name);
    s_images.insert(key, read);
    return read;
}

QString OrrelBundle::localizedString(const QString& key)
{
    static const QHash<QString, QString> kTexts = {
        { QStringLiteral("Next month"), QStringLiteral("ماه بعد") },
        { QStringLiteral("Previous month"), QStringLiteral("ماه قبل") },
        { QStringLiteral("Today"), QStringLiteral("امروز") },
        { QStringLiteral("Marked"), QStringLiteral("دارای مناسبت") },
        { QStringLiteral("Vacation"), QStringLiteral("تعطیل") },
    };
    return kTexts.value(key, key);
}
