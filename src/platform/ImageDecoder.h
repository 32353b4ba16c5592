// Pictures decoded by what their bytes are rather than by their names: a
// shipped ".jpg" may hold a PNG, a service icon has no name at all. Qt asks
// every image plugin it has (and loads each, with its libraries) to recognise
// bytes it is not told the kind of; the kinds the app meets are told here from
// their first bytes, so that only a picture of another kind goes that way.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QImageReader;

class ImageDecoder {
public:
    // The Qt format name of the bytes' kind (PNG, JPEG, GIF, WebP, BMP), or
    // null when the first bytes do not tell.
    static const char* formatOf(const QByteArray& bytes);
    // A null image when the bytes are no picture. A picture that states
    // its orientation (a phone's photo) comes turned upright.
    static QImage fromData(const QByteArray& bytes);
    // A null image when the file cannot be read or is no picture.
    static QImage fromFile(const QString& path);

private:
    static QImage read(QImageReader& reader);
};
