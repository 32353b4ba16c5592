#include "platform/DeviceInfo.h"

DeviceInfo& DeviceInfo::instance()
{
    static DeviceInfo device;
    return device;
}

bool DeviceInfo::setIdiomByName(const QString& name)
{
    if (name == QLatin1String("phone")) {
        m_idiom = DeviceIdiom::Phone;
        return true;
    }
    if (name == QLatin1String("tablet")) {
        m_idiom = DeviceIdiom::Tablet;
        return true;
    }
    return false;
}

QRectF DeviceInfo::screenBounds() const
{
    if (m_idiom == DeviceIdiom::Tablet)
        return QRectF(0, 0, 768, 1024);
    return QRectF(0, 0, 320, 480);
}

void DeviceInfo::reset()
{
    *this = DeviceInfo();
}
