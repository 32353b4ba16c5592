#include "platform/PersianFonts.h"

#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QStringList>

#include <algorithm>

namespace {

const QStringList kSystemNames = {QStringLiteral("BYekan"), QStringLiteral("Kamran")};

// Free Persian faces that a Debian machine may have, best first.
const QStringList kFallbackFaces = {
    QStringLiteral("Noto Sans Arabic"),
    QStringLiteral("Noto Naskh Arabic"),
    QStringLiteral("Vazirmatn"),
    QStringLiteral("Nazli"),
    QStringLiteral("DejaVu Sans"),
};

struct FontState {
    QString substitute;
    QString appFamily;
    // The font files loaded, for the web pages' @font-face rules.
    QByteArray regularBytes;
    QByteArray boldBytes;
    // The @font-face rules made of them, once (every web page gets them).
    QString fontFaceCss;
    // The resources folder last looked in, so a folder is searched once.
    QString searchedFolder;
    bool mapped = false;
};

FontState& state()
{
    static FontState fonts;
    return fonts;
}

QString firstInstalledFallback()
{
    const QStringList families = QFontDatabase::families();
    for (const QString& name : kFallbackFaces) {
        if (families.contains(name))
            return name;
    }
    return QString();
}

void mapSystemNames()
{
    FontState& fonts = state();
    QStringList faces;
    if (!fonts.appFamily.isEmpty())
        faces << fonts.appFamily;
    const QString fallback = firstInstalledFallback();
    if (!fallback.isEmpty())
        faces << fallback;
    fonts.substitute = faces.value(0);
    fonts.mapped = true;
    for (const QString& name : kSystemNames) {
        QFont::removeSubstitutions(name);
        if (!faces.isEmpty())
            QFont::insertSubstitutions(name, faces);
    }
    // Widgets that name no font of their own (toolbar buttons, alert texts,
    // form fields) draw in the app's font too, never in the desktop's.
    if (qGuiApp) {
        QFont app(kSystemNames.first());
        app.setPixelSize(PersianFonts::kDefaultPixelSize);
        QGuiApplication::setFont(app);
    }
}

// Faces with Latin digits, for paths and addresses; a letter they lack (a
// Persian folder name) comes from the app's face.
const QStringList kVerbatimFaces = {
    QStringLiteral("Noto Sans"),
    QStringLiteral("DejaVu Sans"),
};

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool PersianFonts::loadApplicationFonts(const QString& folder)
{
    FontState& fonts = state();
    fonts.searchedFolder = folder;
    if (!fonts.appFamily.isEmpty())
        return true;
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    const QByteArray regular = readFile(dir.filePath(QLatin1String(kRegularFile)));
    const int id = regular.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(regular);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return false;
    const QByteArray bold = readFile(dir.filePath(QLatin1String(kBoldFile)));
    if (!bold.isEmpty())
        QFontDatabase::addApplicationFontFromData(bold);
    fonts.appFamily = families.first();
    fonts.regularBytes = regular;
    fonts.boldBytes = bold;
    fonts.fontFaceCss.clear();
    mapSystemNames();
    return true;
}

void PersianFonts::install()
{
    FontState& fonts = state();
    if (fonts.appFamily.isEmpty()) {
        const QString& folder = PlatformPaths::instance().resourcesDir();
        if (folder != fonts.searchedFolder && loadApplicationFonts(folder))
            return;
    }
    if (!fonts.mapped)
        mapSystemNames();
}

bool PersianFonts::hasApplicationFont()
{
    return !state().appFamily.isEmpty();
}

QString PersianFonts::substituteFamily()
{
    return state().substitute;
}

QFont PersianFonts::font(const QString& family, int pixelSize)
{
    install();
    QFont result(family);
    result.setPixelSize(std::max(1, pixelSize));
    return result;
}

QString PersianFonts::fontFaceCss()
{
    install();
    FontState& fonts = state();
    if (fonts.regularBytes.isEmpty())
        return QString();
    if (!fonts.fontFaceCss.isEmpty())
        return fonts.fontFaceCss;
    QString& css = fonts.fontFaceCss;
    const auto face = [&css](const QString& name, const QByteArray& bytes, const char* weight) {
        if (bytes.isEmpty())
            return;
        css += QStringLiteral("@font-face{font-family:'%1';font-weight:%2;src:url(data:font/ttf;base64,%3) format('truetype');}")
                   .arg(name, QLatin1String(weight), QString::fromLatin1(bytes.toBase64()));
    };
    for (const QString& name : kSystemNames) {
        face(name, fonts.regularBytes, "normal");
        face(name, fonts.boldBytes, "bold");
    }
    css += QStringLiteral("body{font-family:'BYekan',sans-serif;}");
    return css;
}

QSizeF PersianFonts::measure(const QString& text, const QFont& font, const QSizeF& box, Wrap wrap)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    const int flags = wrap == Wrap::Word ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
    const QFontMetricsF metrics(font);
    const QRectF used = metrics.boundingRect(QRectF(0, 0, box.width(), 1.0e6), flags, text);
    return QSizeF(std::min(used.width(), box.width()), std::min(used.height(), box.height()));
}

QList<QTextLayout::FormatRange> PersianFonts::verbatimRuns(const QString& text)
{
    // A path begins with "/" (or "~/") and an address with its scheme, each
    // at the start of the text or after a space or a direction mark, and
    // runs to the next space or mark.
    static const QRegularExpression run(QStringLiteral(
        "(?<![^\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}])"
        "(?:[A-Za-z][A-Za-z0-9+.-]*://|~?/)[^\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]+"));
    QList<QTextLayout::FormatRange> runs;
    if (text.isEmpty())
        return runs;
    QStringList families = kVerbatimFaces;
    if (!state().substitute.isEmpty())
        families << state().substitute;
    QTextCharFormat format;
    format.setFontFamilies(families);
    for (auto match = run.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        runs.append(QTextLayout::FormatRange { int(found.capturedStart()), int(found.capturedLength()), format });
    }
    return runs;
}
