// The picture of a captcha: its digits drawn as Persian digits, each turned
// and moved a little, over crossing lines and specks, as a PNG. The digits
// are drawn with a font, so the program needs a Qt GUI application (the
// server runs one on the offscreen platform).
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

class CaptchaPicture {
public:
    // The sizes a client may ask for; others are brought inside them.
    static constexpr int kMinWidth = 80;
    static constexpr int kMaxWidth = 640;
    static constexpr int kMinHeight = 40;
    static constexpr int kMaxHeight = 320;

    // `digits` in Western digits; the picture shows them in Persian digits.
    static QByteArray png(const QString& digits, QSize size);
    // A fresh code of `count` digits from the secure random source.
    static QString newCode(int count);
};
