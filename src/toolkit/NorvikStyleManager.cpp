/*
 * Loads and serves the named styles of the process. It uses the same lazy single-instance pattern
 * as the profile manager: the first getInstance creates the manager and loads it. readStyleText
 * picks the source in a fixed order. It reads the encoded "x" resource first; failing that, it
 * reads the plain resource of that exact name, as UTF-8 when the path ends in "xml" and decoded
 * otherwise. stylesFromText makes one NorvikStyle for each root child. getStyle builds a single
 * style from inline text and never touches the list.
 */
#include "toolkit/NorvikStyleManager.h"

#include "engine/NorvikXMLUtils.h"
#include "foundation/DataScanException.h"
#include "foundation/SoftManager.h"
#include "foundation/ZeltoUtils.h"
#include "platform/PlatformPaths.h"

#include <QFile>

NorvikStyleManager& NorvikStyleManager::getInstance()
{
    // The list is loaded once, on the first call. Later changes to the file name need loadFromFile
    // or resetForTesting.
    if (!s_instance) {
        s_instance.reset(new NorvikStyleManager);
        s_instance->loadFromFile();
    }
    return *s_instance;
}

void NorvikStyleManager::resetForTesting()
{
    s_instance.reset();
    s_fileName = kDefaultFileName;
}

QString NorvikStyleManager::readStyleText(const QString& name)
{
    // A name that is not bare is refused before any path lookup. The null text then parses to an
    // empty list.
    if (!ZeltoUtils::isSingleFileName(name))
        return QString();
    const PlatformPaths& paths = PlatformPaths::instance();
    // The "x" resource takes precedence, even when a plain file with the exact name also exists.
    if (!paths.pathForResource(name, QStringLiteral("x")).isNull())
        return SoftManager::readEncodedPath(name);

    const QString plainPath = paths.pathForResource(name, QString());
    if (plainPath.isNull())
        return QString();
    QFile file(plainPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // The test looks only at the last three characters of the path; it does not require a dot
    // before them.
    if (plainPath.endsWith(QLatin1String("xml")))
        return QString::fromUtf8(bytes);
    // A decoding failure yields null text, and so an empty style list, instead of letting the
    // exception escape.
    try {
        return SoftManager::readEncodedString(bytes);
    } catch (const DataScanException&) {
        return QString();
    }
}

QList<NorvikStylePtr> NorvikStyleManager::stylesFromText(const QString& text)
{
    QList<NorvikStylePtr> styles;
    const XmlNodePtr root = NorvikXMLUtils::parseXMLFromString(text);
    if (!root)
        return styles;
    for (const XmlNodePtr& child : root->children())
        styles.append(NorvikStyle::init(*child));
    return styles;
}

void NorvikStyleManager::loadFromFile()
{
    // Reads s_fileName at the time of the call and replaces the whole list.
    _StyleList = stylesFromText(readStyleText(s_fileName));
}

NorvikStylePtr NorvikStyleManager::findStyle(const QString& name) const
{
    if (name.isNull())
        return nullptr;
    for (const NorvikStylePtr& style : _StyleList) {
        // With duplicate names, the first style in file order wins.
        if (!style->getName().isNull() && style->getName() == name)
            return style;
    }
    return nullptr;
}

NorvikStylePtr NorvikStyleManager::getStyle(const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    // At least one ';' is needed. "a:1" is one piece and gives null, while "a:1;" gives two pieces
    // and a style.
    const QStringList pieces = text.split(QLatin1Char(';'));
    if (pieces.size() < 2)
        return nullptr;
    NorvikStylePtr style = NorvikStyle::init();
    for (const QString& piece : pieces) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        // Pieces without a colon are skipped, such as the empty piece after a trailing ';'.
        if (colon < 0)
            continue;
        // The key is lower-cased and trimmed, so " PaddingTop : 4" matches paddingtop.
        const QString key = piece.left(colon).toLower().trimmed();
        const QString value = piece.mid(colon + 1).trimmed();
        // Values are decimal. Text that does not parse gives 0, so "#FF0000" as a colour becomes 0
        // here, unlike in the style file.
        const int number = value.toInt();
        // Unknown keys are ignored, and a repeated key overwrites the earlier value. Name, valign
        // and marquee have no key here.
        if (key == QLatin1String("backgroundcolor"))
            style->setBackgroundColor(number);
        else if (key == QLatin1String("backgroundcolorselected"))
            style->setBackgroundColorSelected(number);
        else if (key == QLatin1String("paddingleft"))
            style->setPaddingLeft(number);
        else if (key == QLatin1String("paddingright"))
            style->setPaddingRight(number);
        else if (key == QLatin1String("paddingbottom"))
            style->setPaddingBottom(number);
        else if (key == QLatin1String("paddingtop"))
            style->setPaddingTop(number);
        else if (key == QLatin1String("margintop"))
            style->setMarginTop(number);
        else if (key == QLatin1String("marginleft"))
            style->setMarginLeft(number);
        else if (key == QLatin1String("marginright"))
            style->setMarginRight(number);
        else if (key == QLatin1String("marginbottom"))
            style->setMarginBottom(number);
        else if (key == QLatin1String("textcolor"))
            style->setTextColor(uint32_t(number));
        else if (key == QLatin1String("fontsize"))
            style->setFontSize(number);
        else if (key == QLatin1String("linespace"))
            style->setLineSpace(value.toFloat());
        else if (key == QLatin1String("backgroundimage"))
            style->setBackgroundImage(value);
        else if (key == QLatin1String("backgroundimageselected"))
            style->setBackgroundImageSelected(value);
        else if (key == QLatin1String("width"))
            style->setWidthText(value);
        else if (key == QLatin1String("height"))
            style->setHeightText(value);
        else if (key == QLatin1String("fontfamily"))
            style->setFontFamily(value);
        else if (key == QLatin1String("align"))
            style->setAlign(value);
    }
    // Fields that no piece set keep their defaults from NorvikStyle::init().
    return style;
}
