#pragma once
// The month calendar's own resources ("Orrel.bundle" on the phone): its
// pictures, shipped flat in the resources folder under their file names
// ("orrel_tile.png" for "Orrel.bundle/orrel_tile.png"), each read once per
// resources folder, and its few localized texts.

#include <QImage>
#include <QString>

class OrrelBundle {
public:
    // A picture by its file name; a null image when it is not shipped.
    static QImage image(const QString& name);

    // The screen's texts for "Next month", "Previous month", "Today", "Marked"
    // and "Vacation"; any other key comes back as it is.
    static QString localizedString(const QString& key);
};
