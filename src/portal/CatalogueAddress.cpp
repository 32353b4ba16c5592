#include "portal/CatalogueAddress.h"

#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"

#include <QHostAddress>
#include <QUrl>

QString CatalogueAddress::serviceListUrl()
{
    return MobileSettings::getInstance().defURL();
}

QString CatalogueAddress::groupsUrl()
{
    return kGroupsPath.arg(ZeltoUtils::getUrlPath(serviceListUrl()));
}

QString CatalogueAddress::partUrl(int contentType, int serviceId)
{
    // One pass: a "%" in the address must not be taken for a place of the numbers.
    return kPartQuery.arg(serviceListUrl(), QString::number(contentType), QString::number(serviceId));
}

bool CatalogueAddress::isTrusted()
{
    return isTrusted(serviceListUrl());
}

bool CatalogueAddress::isTrusted(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = address.host().toLower();
    return host == u"localhost" || QHostAddress(host).isLoopback();
}
