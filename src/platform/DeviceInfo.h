// The device as the app sees it: its idiom (phone or tablet, from --device), its
// screen in points, the orientation it is held in, the system version the app
// believes it runs on, and the status bar's network-activity indicator.
#pragma once

#include <QRectF>
#include <QString>

enum class DeviceIdiom { Phone = 0, Tablet = 1 };

// The platform's device-orientation numbers.
enum class DeviceOrientation {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

class DeviceInfo {
public:
    static DeviceInfo& instance();

    DeviceIdiom idiom() const { return m_idiom; }
    void setIdiom(DeviceIdiom idiom) { m_idiom = idiom; }
    // "phone" or "tablet"; any other name leaves the idiom as it was and answers false.
    bool setIdiomByName(const QString& name);

    DeviceOrientation orientation() const { return m_orientation; }
    void setOrientation(DeviceOrientation orientation) { m_orientation = orientation; }

    // The main screen's bounds in points as the platform gives them: always the
    // portrait size, 320x480 on a phone and 768x1024 on a tablet.
    QRectF screenBounds() const;

    // The system version text; the stand-in reports a version with the modern
    // alert layout.
    const QString& systemVersion() const { return m_systemVersion; }
    void setSystemVersion(const QString& version) { m_systemVersion = version; }

    bool networkActivityIndicatorVisible() const { return m_networkActivity; }
    void setNetworkActivityIndicatorVisible(bool visible) { m_networkActivity = visible; }

    void reset();

private:
    DeviceInfo() = default;

    DeviceIdiom m_idiom { DeviceIdiom::Phone };
    DeviceOrientation m_orientation { DeviceOrientation::Portrait };
    QString m_systemVersion { QStringLiteral("7.0") };
    bool m_networkActivity { false };
};
