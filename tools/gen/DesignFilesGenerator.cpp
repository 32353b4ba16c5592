#include "gen/DesignFilesGenerator.h"

#include "gen/BinaryWriter.h"
#include "gen/Pictures.h"

#include <QFile>

#include <cmath>
#include <stdexcept>

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

quint32 mix(quint32 a, quint32 b, double t)
{
    quint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF;
        const double cb = (b >> shift) & 0xFF;
        out |= quint32(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

// The pictures of the sample design: plain shapes, enough to see where each piece lies.
quint32 headerBack(int, int y, int, int h) { return mix(0xFF0E6E6Eu, 0xFF1FA39Bu, double(y) / std::max(1, h - 1)); }
quint32 footerBack(int, int y, int, int h) { return mix(0xFF1FA39Bu, 0xFF0E6E6Eu, double(y) / std::max(1, h - 1)); }
quint32 rowBack(int, int y, int, int h) { return y == h - 1 ? 0xFFB0C4C4u : 0xFFF4F8F8u; }
quint32 rowAlterBack(int, int y, int, int h) { return y == h - 1 ? 0xFFB0C4C4u : 0xFFE4EEEEu; }
quint32 officesBack(int, int y, int, int h) { return mix(0xFFF7FBFAu, 0xFFDDEDEAu, double(y) / std::max(1, h - 1)); }
quint32 officeGroupBack(int, int y, int, int h) { return y == h - 1 ? 0xFF8FB8B4u : 0xFFD5EBE8u; }
quint32 officeGroupOpenBack(int, int y, int, int h) { return y == h - 1 ? 0xFF8FB8B4u : 0xFFB9DDD8u; }
quint32 dialogBack(int x, int y, int w, int h)
{
    const bool border = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
    return border ? 0xFF0E6E6Eu : 0xFFFFFFFFu;
}
quint32 buttonBack(int x, int y, int w, int h)
{
    const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
    return border ? 0xFF0A4F4Fu : mix(0xFF2BB5ABu, 0xFF168A82u, double(y) / std::max(1, h - 1));
}
quint32 logo(int x, int y, int w, int h)
{
    const double dx = x - (w - 1) / 2.0;
    const double dy = y - (h - 1) / 2.0;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double outer = std::min(w, h) / 2.0 - 1;
    if (r > outer)
        return 0x00000000u;
    if (r > outer - 3)
        return 0xFFFFFFFFu;
    return std::abs(dx) < 3 || std::abs(dy) < 3 ? 0xFFF2C14Eu : 0xFF0E6E6Eu;
}

const Picture kPictures[] = {
    { "header_back.png", 320, 64, headerBack },
    { "footer_back.png", 320, 40, footerBack },
    { "row_back.png", 320, 48, rowBack },
    { "row_alter_back.png", 320, 48, rowAlterBack },
    { "dialog_back.png", 260, 150, dialogBack },
    { "button_back.png", 100, 36, buttonBack },
    { "brindle_logo.png", 48, 48, logo },
    { "offices_back.png", 320, 480, officesBack },
    { "office_group_back.png", 320, 50, officeGroupBack },
    { "office_group_open_back.png", 320, 50, officeGroupOpenBack },
};

} // namespace

QByteArray buildDesignFile(const QString& xmlText)
{
    return BinaryWriter::scrambled(xmlText);
}

void generateDesignFiles(const QString& dataDir, const QString& outDir)
{
    writeFileBytes(outDir + QStringLiteral("/profiletest.x"),
        buildDesignFile(readText(dataDir + QStringLiteral("/design/profiletest.xml"))));
    writeFileBytes(outDir + QStringLiteral("/styletest.x"),
        buildDesignFile(readText(dataDir + QStringLiteral("/design/styletest.xml"))));
    writePictures(kPictures, outDir);
}
