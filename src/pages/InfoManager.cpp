#include "pages/InfoManager.h"

#include "engine/NorvikException.h"
#include "foundation/IOReader.h"
#include "platform/PlatformPaths.h"

#include <QFile>
#include <QLocale>

namespace {

double coordinate(const QString& text, const char* what)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        throw NorvikNumberFormatException(QStringLiteral("m.bin: the %1 is not a number: \"%2\"").arg(QLatin1String(what), text));
    return value;
}

QByteArray venueMapFile()
{
    QFile file(PlatformPaths::instance().pathForResource(QStringLiteral("m"), QStringLiteral("bin")));
    // A missing file reads as no bytes, which the reader refuses at its first field.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

InfoManager::InfoManager() = default;

InfoManager& InfoManager::getInstance()
{
    if (!s_instance)
        s_instance = fromBytes(venueMapFile());
    return *s_instance;
}

std::unique_ptr<InfoManager> InfoManager::fromBytes(const QByteArray& bytes)
{
    std::unique_ptr<InfoManager> model(new InfoManager);
    model->loadInstance(bytes);
    return model;
}

void InfoManager::resetForTesting()
{
    s_instance.reset();
}

void InfoManager::loadInstance(const QByteArray& bytes)
{
    IOReader reader(bytes);
    m_MapType = reader.readInt();
    m_Title = reader.readString();
    m_ZoomSteps = reader.readInt();
    const int32_t centreX = reader.readInt();
    const int32_t centreY = reader.readInt();
    m_CenterMapPoint->_MapPoint()->set_Point(MPoint(centreX, centreY));
    m_HasZarihIcon = reader.readBoolean();
    m_DefaultPoint = reader.readInt();
    m_HasDoorsIcon = reader.readBoolean();
    m_BaseLongitude = coordinate(reader.readString(), "base longitude");
    m_BaseLatitude = coordinate(reader.readString(), "base latitude");
    m_EndLongitude = coordinate(reader.readString(), "end longitude");
    m_EndLatitude = coordinate(reader.readString(), "end latitude");

    m_ColorManager->load(reader);
    m_CenterMapPoint->_MapPoint()->set_Color(m_ColorManager->getZarihColor());
    m_GroupsManager->load(reader, m_MapType);
    m_ZoomsManager->load(reader);
    m_PointsManager->load(reader, *m_ColorManager);
    m_LinesManager->load(reader, *m_ColorManager, *m_PointsManager, m_CenterMapPoint);
}
