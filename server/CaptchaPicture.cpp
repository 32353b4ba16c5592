#include "server/CaptchaPicture.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

namespace {

QString persianDigits(const QString& digits)
{
    QString text = digits;
    for (QChar& unit : text) {
        if (unit >= QLatin1Char('0') && unit <= QLatin1Char('9'))
            unit = QChar(0x06F0 + (unit.unicode() - u'0'));
    }
    return text;
}

// A colour whose channels lie between `darkest` and `lightest`.
QColor randomInk(QRandomGenerator& random, int darkest, int lightest)
{
    return QColor(random.bounded(darkest, lightest), random.bounded(darkest, lightest), random.bounded(darkest, lightest));
}

} // namespace

QString CaptchaPicture::newCode(int count)
{
    QString code;
    for (int i = 0; i < count; ++i)
        code += QChar(u'0' + QRandomGenerator::system()->bounded(10));
    return code;
}

QByteArray CaptchaPicture::png(const QString& digits, QSize size)
{
    const QSize picture(std::clamp(size.width(), kMinWidth, kMaxWidth), std::clamp(size.height(), kMinHeight, kMaxHeight));
    QImage image(picture, QImage::Format_RGB32);
    image.fill(QColor(0xF4, 0xF1, 0xE8));
    // The look only has to vary; the code itself came from the secure source.
    QRandomGenerator random(QRandomGenerator::system()->generate());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    for (int i = 0; i < 6; ++i) {
        // Thin and pale beside the digits, so that no line reads as a Persian one.
        painter.setPen(QPen(randomInk(random, 130, 220), 1));
        painter.drawLine(random.bounded(picture.width()), random.bounded(picture.height()),
            random.bounded(picture.width()), random.bounded(picture.height()));
    }

    const QString text = persianDigits(digits);
    QFont font(QStringLiteral("Noto Sans Arabic"));
    font.setPixelSize(picture.height() * 6 / 10);
    font.setBold(true);
    painter.setFont(font);
    const qreal cell = qreal(picture.width()) / qreal(std::max<qsizetype>(1, text.size()) + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        painter.save();
        painter.translate(cell * (qreal(i) + 1.0), picture.height() * 0.5 + random.bounded(picture.height() / 8 + 1));
        painter.rotate(random.bounded(41) - 20);
        painter.setPen(randomInk(random, 0, 110));
        const QRectF box(-cell / 2, -picture.height() / 2.0, cell, picture.height());
        painter.drawText(box, Qt::AlignCenter, QString(text.at(i)));
        painter.restore();
    }

    for (int i = 0; i < picture.width() * picture.height() / 60; ++i) {
        painter.setPen(randomInk(random, 0, 230));
        painter.drawPoint(random.bounded(picture.width()), random.bounded(picture.height()));
    }
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
