#include "GroupIconsGenerator.h"

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <stdexcept>

namespace {

// Twice the phone's 55-point button, and as tall as the strip leaves room for.
constexpr int kWidth = 110;
constexpr int kHeight = 140;
// The pictogram stands in the upper part; the title is written in the lower.
constexpr QRectF kPictogram(27, 10, 56, 56);
constexpr QRectF kTitle(4, 72, 102, 62);
constexpr int kTitleLines = 2;
constexpr int kLargestTitleSize = 26;
constexpr int kSmallestTitleSize = 12;

const QColor kColours[] = {
    QColor(0x0E, 0x8A, 0x96), // turquoise of the domes
    QColor(0x1F, 0x4E, 0x8C), // lapis of the tiles
    QColor(0xC7, 0x7A, 0x1E), // saffron
    QColor(0x2F, 0x7D, 0x4A), // the gardens' green
    QColor(0xB0, 0x4A, 0x2A), // terracotta of the bridges
    QColor(0x6B, 0x3F, 0x8E), // the violet of evening tiles
};

using Pictogram = void (*)(QPainter&, const QRectF&);

// A bill with its lines of text: the electronic services.
void bill(QPainter& p, const QRectF& r)
{
    p.drawRoundedRect(r.adjusted(10, 0, -10, 0), 5, 5);
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(r.left() + 18, r.top() + 14 + i * 11), QPointF(r.right() - 18 - (i == 3 ? 12 : 0), r.top() + 14 + i * 11));
}

// The "i" of information in a ring: the city's information.
void information(QPainter& p, const QRectF& r)
{
    p.drawEllipse(r.adjusted(4, 4, -4, -4));
    p.drawLine(QPointF(r.center().x(), r.center().y() - 4), QPointF(r.center().x(), r.bottom() - 16));
    p.save();
    p.setBrush(p.pen().color());
    p.drawEllipse(QPointF(r.center().x(), r.top() + 17), 3.5, 3.5);
    p.restore();
}

// A pointed dome on its drum beside a minaret: the sights.
void dome(QPainter& p, const QRectF& r)
{
    const double left = r.left() + 2;
    const double right = r.right() - 16;
    const double centre = (left + right) / 2;
    const double base = r.bottom() - 16;
    QPainterPath path;
    path.moveTo(left, base);
    path.cubicTo(left, base - 26, centre - 3, r.top() + 14, centre, r.top() + 2);
    path.cubicTo(centre + 3, r.top() + 14, right, base - 26, right, base);
    path.closeSubpath();
    p.drawPath(path);
    p.drawRect(QRectF(left + 3, base, right - left - 6, 14));
    p.drawRect(QRectF(r.right() - 8, r.top() + 8, 6, r.height() - 10));
}

// An open book: the library.
void book(QPainter& p, const QRectF& r)
{
    const QPointF spineTop(r.center().x(), r.top() + 14);
    const QPointF spineBottom(r.center().x(), r.bottom() - 6);
    QPainterPath left;
    left.moveTo(spineTop);
    left.quadTo(r.left() + 16, r.top() + 4, r.left() + 2, r.top() + 12);
    left.lineTo(r.left() + 2, r.bottom() - 12);
    left.quadTo(QPointF(r.left() + 16, r.bottom() - 18), spineBottom);
    p.drawPath(left);
    QPainterPath right;
    right.moveTo(spineTop);
    right.quadTo(r.right() - 16, r.top() + 4, r.right() - 2, r.top() + 12);
    right.lineTo(r.right() - 2, r.bottom() - 12);
    right.quadTo(QPointF(r.right() - 16, r.bottom() - 18), spineBottom);
    p.drawPath(right);
    p.drawLine(spineTop, spineBottom);
}

// Two people side by side: the community.
void people(QPainter& p, const QRectF& r)
{
    for (const double x : {r.left() + 19, r.right() - 19}) {
        p.drawEllipse(QPointF(x, r.top() + 16), 8, 8);
        QPainterPath body;
        body.moveTo(x - 15, r.bottom() - 4);
        body.cubicTo(x - 15, r.top() + 28, x + 15, r.top() + 28, x + 15, r.bottom() - 4);
        p.drawPath(body);
    }
}

// A map pin: the guide.
void pin(QPainter& p, const QRectF& r)
{
    const QPointF tip(r.center().x(), r.bottom() - 2);
    const double radius = 19;
    const QPointF centre(r.center().x(), r.top() + radius + 4);
    QPainterPath path;
    path.moveTo(tip);
    path.cubicTo(centre.x() - radius * 1.2, centre.y() + radius * 0.6, centre.x() - radius * 1.3, centre.y() - radius,
                 centre.x(), centre.y() - radius);
    path.cubicTo(centre.x() + radius * 1.3, centre.y() - radius, centre.x() + radius * 1.2, centre.y() + radius * 0.6,
                 tip.x(), tip.y());
    p.drawPath(path);
    p.drawEllipse(centre, 7, 7);
}

const Pictogram kPictograms[] = {bill, information, dome, book, people, pin};

// Every title is written in one size, whatever its length: the largest at
// which two lines fit the title's box. A title that would shrink alone to
// fit would stand out among the others on the home screen's strip.
QFont titleFont(const QString& fontFamily)
{
    QFont font(fontFamily);
    for (int size = kLargestTitleSize; size >= kSmallestTitleSize; --size) {
        font.setPixelSize(size);
        if (kTitleLines * QFontMetricsF(font).lineSpacing() <= kTitle.height())
            break;
    }
    return font;
}

// The title's lines, broken at words (or inside a word longer than a line);
// what does not fit the last line ends it with an ellipsis.
QStringList titleLines(const QString& title, const QFont& font)
{
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(title, font);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kTitle.width());
        if (lines.size() == kTitleLines - 1) {
            lines << QFontMetricsF(font).elidedText(title.mid(line.textStart()).trimmed(), Qt::ElideRight, kTitle.width());
            break;
        }
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

QString groupTitleFontFamily(const QString& folder)
{
    // Loaded once per folder, however many catalogues a process makes (the tests make many).
    static QHash<QString, QString> families;
    const auto known = families.constFind(folder);
    if (known != families.constEnd())
        return *known;
    const int id = QFontDatabase::addApplicationFont(QDir(folder).filePath(QStringLiteral("Vazirmatn-FD-Regular.ttf")));
    const QStringList loaded = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    const QString family = loaded.isEmpty() ? QStringLiteral("Noto Sans Arabic") : loaded.first();
    families.insert(folder, family);
    return family;
}

QImage groupIcon(int position, const QString& title, const QString& fontFamily)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QColor colour = kColours[position % int(std::size(kColours))];
    QLinearGradient tile(0, 0, 0, kHeight);
    tile.setColorAt(0, colour.lighter(125));
    tile.setColorAt(1, colour.darker(135));
    painter.setPen(QPen(colour.darker(160), 2));
    painter.setBrush(tile);
    painter.drawRoundedRect(QRectF(1, 1, kWidth - 2, kHeight - 2), 18, 18);

    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    kPictograms[position % int(std::size(kPictograms))](painter, kPictogram);

    painter.setPen(Qt::white);
    painter.setLayoutDirection(Qt::RightToLeft);
    const QFont font = titleFont(fontFamily);
    painter.setFont(font);
    const qreal lineSpacing = QFontMetricsF(font).lineSpacing();
    const QStringList lines = titleLines(title, font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRectF line(kTitle.left(), kTitle.top() + qreal(i) * lineSpacing, kTitle.width(), lineSpacing);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, lines.at(i));
    }
    return image;
}

QByteArray groupIconPng(int position, const QString& title, const QString& fontFamily)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    groupIcon(position, title, fontFamily).save(&buffer, "PNG");
    return bytes;
}

void generateGroupIcons(const QJsonArray& groups, const QString& fontFamily, const QString& outDir)
{
    for (int i = 0; i < groups.size(); ++i) {
        const QJsonObject group = groups.at(i).toObject();
        const QString path = outDir + QStringLiteral("/i%1.png").arg(group.value("id").toInt());
        if (!groupIcon(i, group.value("title").toString(), fontFamily).save(path, "PNG"))
            throw std::runtime_error("cannot write " + path.toStdString());
    }
}
