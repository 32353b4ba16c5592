#include "BooksGenerator.h"

#include "BinaryWriter.h"
#include "JsonSource.h"
#include "Pictures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kPoems = 496;
constexpr int kSupplications = 54;
constexpr int kTranslationOffset = 84;

struct Passage {
    QString text;
    QString translation;
};

QString persianDigits(int n)
{
    QString digits = QString::number(n);
    for (QChar& c : digits)
        c = QChar(u'\u06F0' + (c.unicode() - u'0'));
    return digits;
}

// Passages k, k + step, k + 2 step... of a pool, without repeating one.
QList<int> picks(int k, int count, int poolSize)
{
    QList<int> chosen;
    const int step = poolSize > 2 ? 2 : 1;
    for (int i = 0; chosen.size() < std::min(count, poolSize); ++i) {
        const int index = (k + i * step) % poolSize;
        if (chosen.contains(index))
            break;
        chosen.append(index);
    }
    return chosen;
}

QList<Passage> passagesOf(const QJsonArray& list, const char* where)
{
    QList<Passage> passages;
    for (const QJsonValue& value : list) {
        const QJsonArray pair = value.toArray();
        if (pair.size() != 2 || pair.at(0).toString().isEmpty() || pair.at(1).toString().isEmpty())
            throw std::runtime_error(std::string(where) + ": every passage is [text, translation]");
        passages.append({ pair.at(0).toString(), pair.at(1).toString() });
    }
    if (passages.isEmpty())
        throw std::runtime_error(std::string(where) + ": no passages");
    return passages;
}

void writeText(const QString& path, const QString& text)
{
    writeFileBytes(path, text.toUtf8());
}

// The couplets of data/books/verselin.txt, "half / half" a line.
QList<QStringList> readCouplets(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    QList<QStringList> couplets;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QStringList halves = trimmed.split(QStringLiteral(" / "));
        if (halves.size() != 2)
            throw std::runtime_error("verselin.txt: a couplet is two halves parted by \" / \": " + trimmed.toStdString());
        couplets.append(halves);
    }
    if (couplets.isEmpty())
        throw std::runtime_error("verselin.txt holds no couplet");
    return couplets;
}

// Poem n: five to eight couplets, each its two halves and an empty line
// between couplets, all ended by carriage returns.
void generatePoems(const QString& dataDir, const QString& outDir)
{
    const QList<QStringList> couplets = readCouplets(dataDir + QStringLiteral("/books/verselin.txt"));
    const int pool = int(couplets.size());
    for (int n = 1; n <= kPoems; ++n) {
        QStringList lines;
        const int count = 5 + n % 4;
        for (int c = 0; c < count; ++c) {
            const QStringList& couplet = couplets.at((n * 7 + c * 3) % pool);
            if (c > 0)
                lines.append(QString());
            lines.append(couplet.at(0));
            lines.append(couplet.at(1));
        }
        writeFileBytes(QStringLiteral("%1/verselin%2.bin").arg(outDir).arg(n), buildPoemFile(n, lines.join(QChar(u'\r'))));
    }
}

void generateSermons(const QString& dataDir, const QString& outDir)
{
    const QJsonObject source = readJsonSource(dataDir + QStringLiteral("/books/nahj.json")).object();
    for (const QJsonValue& value : source.value("categories").toArray()) {
        const QJsonObject category = value.toObject();
        const int id = category.value("category").toInt();
        const int items = category.value("items").toInt();
        const QString kind = category.value("title").toString();
        const int perItem = std::max(1, category.value("passagesPerItem").toInt(1));
        const QString textPrefix = category.value("textPrefix").toString();
        const QString translationPrefix = category.value("translationPrefix").toString();
        QStringList subjects;
        for (const QJsonValue& subject : category.value("subjects").toArray())
            subjects.append(subject.toString());
        const QList<Passage> passages = passagesOf(category.value("passages").toArray(), "nahj.json");
        if (id < 1 || id > 4 || items < 1 || kind.isEmpty())
            throw std::runtime_error("nahj.json: a category needs its number (1-4), items and title");
        QStringList titles;
        for (int item = 1; item <= items; ++item) {
            QString title = kind + QLatin1Char(' ') + persianDigits(item);
            if (!subjects.isEmpty())
                title += QStringLiteral(" - ") + subjects.at((item - 1) % subjects.size());
            titles.append(title);
            QStringList text;
            QStringList translation;
            for (int index : picks(item - 1, perItem, int(passages.size()))) {
                text.append(textPrefix + passages.at(index).text);
                translation.append(translationPrefix + passages.at(index).translation);
            }
            writeText(QStringLiteral("%1/2-%2-%3.t").arg(outDir).arg(id).arg(item), text.join(QStringLiteral("\n\n")));
            writeText(QStringLiteral("%1/1-%2-%3.t").arg(outDir).arg(id).arg(item), translation.join(QStringLiteral("\n\n")));
        }
        writeText(QStringLiteral("%1/%2.t").arg(outDir).arg(id), titles.join(QLatin1Char('+')));
    }
}

void generateSupplications(const QString& dataDir, const QString& outDir)
{
    const QJsonObject source = readJsonSource(dataDir + QStringLiteral("/books/sahife.json")).object();
    const QList<Passage> passages = passagesOf(source.value("passages").toArray(), "sahife.json");
    const int perSupplication = std::max(1, source.value("passagesPerSupplication").toInt(1));
    for (int n = 1; n <= kSupplications; ++n) {
        QStringList text;
        QStringList translation;
        for (int index : picks(n - 1, 2 + n % perSupplication, int(passages.size()))) {
            text.append(passages.at(index).text);
            translation.append(passages.at(index).translation);
        }
        writeFileBytes(QStringLiteral("%1/%2.bin").arg(outDir).arg(n), buildSupplicationFile(text.join(QStringLiteral("\n\n"))));
        writeFileBytes(QStringLiteral("%1/%2.bin").arg(outDir).arg(n + kTranslationOffset),
            buildSupplicationFile(translation.join(QStringLiteral("\n\n"))));
    }
}

// A book cover: a border of tiles around a field with an eight-pointed
// medallion, in the book's colour (buildPng takes a plain function).
quint32 g_coverColour = 0xFF7B241Cu;

quint32 cover(int x, int y, int w, int h)
{
    const int border = 18;
    const bool inBorder = x < border || y < border || x >= w - border || y >= h - border;
    const quint32 gold = 0xFFE5C77Au;
    if (inBorder) {
        const int cx = x % 12 - 6;
        const int cy = y % 12 - 6;
        return std::abs(cx) + std::abs(cy) < 4 ? gold : blend(g_coverColour, 0xFF000000u, 0.35);
    }
    if (x < border + 3 || y < border + 3 || x >= w - border - 3 || y >= h - border - 3)
        return gold;
    const double dx = x - w / 2.0;
    const double dy = y - h * 0.45;
    const double r = std::hypot(dx, dy);
    const double outer = w * 0.32;
    const double star = outer * (0.62 + 0.18 * std::cos(8 * std::atan2(dy, dx)));
    if (r < star && r > star - 4)
        return gold;
    if (r < star * 0.55)
        return r > star * 0.55 - 3 ? gold : blend(g_coverColour, 0xFFFFFFFFu, 0.25);
    return blend(g_coverColour, blend(g_coverColour, 0xFF000000u, 0.3), double(y) / h);
}

void generateCovers(const QString& outDir)
{
    const std::pair<const char*, quint32> covers[] = {
        { "co_ve.jpg", 0xFF7B241Cu },
        { "co_na.jpg", 0xFF1E6B52u },
        { "co_sa.jpg", 0xFF1F4E79u },
    };
    for (const auto& [name, colour] : covers) {
        g_coverColour = colour;
        writeFileBytes(outDir + QLatin1Char('/') + QLatin1String(name), buildPng(320, 480, cover));
    }
}

} // namespace

QByteArray buildPoemFile(int number, const QString& text)
{
    BinaryWriter w;
    w.writeInt(number);
    w.writeByte(0);
    w.writeInt(0);
    w.writeIOString(text);
    return w.bytes();
}

QByteArray buildSupplicationFile(const QString& text)
{
    BinaryWriter w;
    w.writeIOString(text);
    return w.bytes();
}

void generateBooks(const QString& dataDir, const QString& outDir)
{
    generatePoems(dataDir, outDir);
    generateSermons(dataDir, outDir);
    generateSupplications(dataDir, outDir);
    generateCovers(outDir);
}
