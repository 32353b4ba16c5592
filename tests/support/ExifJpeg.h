// A photo as a phone stores it: the picture as the sensor saw it, in JPEG
// bytes with an EXIF block whose Orientation tag says how to turn it upright.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace ExifJpeg {

// The colours of the sideways photo, upright: green above red.
inline const QColor kUpper { 20, 200, 40 };
inline const QColor kLower { 210, 30, 50 };

// The JPEG bytes of `stored` with the EXIF Orientation tag `orientation` (1 to 8).
QByteArray withOrientation(const QImage& stored, int orientation);
// A portrait photo taken with the phone turned (Orientation 6): stored 32 by
// 16, kUpper on its left half and kLower on its right; upright it is 16 wide
// and 32 high, kUpper above kLower.
QByteArray sidewaysPhoto();
// Whether an image is the sideways photo turned upright.
bool isUprightPhoto(const QImage& image);

} // namespace ExifJpeg
