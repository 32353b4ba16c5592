#include "platform/PersianFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

namespace {

QString g_substitute;
bool g_installed = false;

QString firstInstalledPersianFace()
{
    static const QStringList candidates = {
        QStringLiteral("Noto Sans Arabic"),
        QStringLiteral("Noto Naskh Arabic"),
        QStringLiteral("Vazirmatn"),
        QStringLiteral("Nazli"),
        QStringLiteral("DejaVu Sans"),
    };
    const QStringList families = QFontDatabase::families();
    for (const QString& name : candidates) {
        if (families.contains(name))
            return name;
    }
    return QString();
}

} // namespace

void PersianFonts::install()
{
    if (g_installed)
        return;
    g_installed = true;
    g_substitute = firstInstalledPersianFace();
    if (g_substitute.isEmpty())
        return;
    QFont::insertSubstitution(QStringLiteral("BYekan"), g_substitute);
    QFont::insertSubstitution(QStringLiteral("Kamran"), g_substitute);
}

QString PersianFonts::substituteFamily()
{
    return g_substitute;
}

QFont PersianFonts::font(const QString& family, int pixelSize)
{
    install();
    QFont result(family);
    result.setPixelSize(std::max(1, pixelSize));
    return result;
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
