// Where the catalogue is asked: the service list at the options' catalogue
// address (defURL), the groups list beside it, and the parts of one service
// at the catalogue address with their content type and id.
//
// A service's definitions are code that the portal runs, so the catalogue is
// spoken to only where no one else can answer for it: over https, or over
// plain http on this machine's own loopback address (the sample server). Its
// answers are taken only from that host: a redirect elsewhere is refused.
#pragma once

#include <QString>

class CatalogueAddress {
public:
    static inline const QString kGroupsPath = QStringLiteral("%1/Systems/AndroidGroupsList.xml");
    static inline const QString kPartQuery = QStringLiteral("%1?contentType=%2&id=%3");

    // The content types of a service's parts, in the order they are fetched.
    static constexpr int kAttributes = 0;
    static constexpr int kPages = 2;
    static constexpr int kWorkflow = 3;
    static constexpr int kData = 1;

    static QString serviceListUrl();
    // The catalogue address with its last "/" and what follows cut off, and
    // "/Systems/AndroidGroupsList.xml" after it.
    static QString groupsUrl();
    static QString partUrl(int contentType, int serviceId);

    // Whether the catalogue address may be asked at all (see above).
    static bool isTrusted();
    static bool isTrusted(const QString& url);
};
