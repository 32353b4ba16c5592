#include "toolkit/TableCell.h"

#include "foundation/StringUtils.h"
#include "toolkit/TableLoadException.h"

#include <algorithm>

namespace {

bool isNumberText(const QString& text, int base)
{
    const int start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= start)
        return false;
    for (int i = start; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hexLetter = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit && !(base == 16 && hexLetter))
            return false;
    }
    return true;
}

int readNumber(const QString& text, int base, const QString& what)
{
    bool ok = false;
    const int value = isNumberText(text, base) ? text.toInt(&ok, base) : 0;
    if (!ok)
        throw TableLoadException(QStringLiteral("%1 is not a number: \"%2\"").arg(what, text));
    return value;
}

// What an HTML document must not read as markup.
QString escapeHtml(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"': out += QStringLiteral("&quot;"); break;
        case '\'': out += QStringLiteral("&#39;"); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

int TableCell::readDecimal(const QString& text, const QString& what)
{
    return readNumber(text, 10, what);
}

int TableCell::readLength(const QString& text, const QString& what)
{
    return std::clamp(readDecimal(text, what), -kMaxLength, kMaxLength);
}

int TableCell::readHex(const QString& text, const QString& what)
{
    return readNumber(text, 16, what);
}

TableCellPtr TableCell::init(const XmlNodePtr& node, const QString& defaultBackground, const QString& defaultTextColor)
{
    auto cell = std::make_shared<TableCell>();
    if (!defaultBackground.isEmpty())
        cell->m_backColor = readHex(defaultBackground, QStringLiteral("background colour"));
    if (!defaultTextColor.isEmpty())
        cell->m_textColor = readHex(defaultTextColor, QStringLiteral("text colour"));
    if (node) {
        cell->m_node = node;
        cell->readElement(*node);
    }
    return cell;
}

void TableCell::readElement(const XmlNode& element)
{
    if (element.childCount() > 0) {
        const XmlNodePtr& first = element.children().first();
        QString text = first->isElement() ? first->description() : first->nodeValue();
        for (const QChar unit : { QChar(u'\t'), QChar(u'\n'), QChar(u'\r') })
            text = StringUtils::removeChar(text, unit);
        m_value = text.trimmed();
    }
    auto attribute = [&](const char* name) { return element.getAttribute(QString::fromLatin1(name)); };
    auto number = [&](const char* name, int& field, int (*read)(const QString&, const QString&)) {
        const QString text = attribute(name);
        if (!text.isNull())
            field = read(text, QString::fromLatin1(name));
    };
    number("colspan", m_colspan, readDecimal);
    number("width", m_width, readLength);
    number("height", m_height, readLength);
    number("rowspan", m_rowspan, readDecimal);
    if (const QString text = attribute("backColor"); !text.isNull())
        m_backColor = readHex(text, QStringLiteral("backColor"));
    if (const QString text = attribute("multiLine"); !text.isNull())
        m_multiLine = text == QLatin1String("true");
    if (const QString text = attribute("textColor"); !text.isNull())
        m_textColor = readHex(text, QStringLiteral("textColor"));
    // A span of none would make the cell cover no slot; the grid cannot place it.
    if (m_colspan < 1 || m_rowspan < 1)
        throw TableLoadException(QStringLiteral("a span below 1"));
}

QString TableCell::left6Pad(const QString& text)
{
    return text.size() >= 6 ? text : QString(6 - text.size(), QLatin1Char('0')) + text;
}

QString TableCell::colourText(int color)
{
    return left6Pad(QString::number(color, 16));
}

QString TableCell::description() const
{
    // A cell runs in the direction of its own text: "۶ تا ۲۲" right to left, a Latin code left to right.
    QString html = QStringLiteral("<td dir='auto' ");
    if (m_width > 0)
        html += QStringLiteral(" width='%1px'").arg(m_width);
    html += QStringLiteral(" style='text-align:right;");
    if (m_backColor > 0)
        html += QStringLiteral(" background-color:#") + colourText(m_backColor);
    if (m_textColor > 0)
        html += QStringLiteral(";color:#") + colourText(m_textColor);
    html += QLatin1Char('\'');
    if (m_colspan > 1)
        html += QStringLiteral(" colspan='%1'").arg(m_colspan);
    if (m_rowspan > 1)
        html += QStringLiteral(" rowspan='%1'").arg(m_rowspan);
    html += QLatin1Char('>');
    // Digits first: the escapes themselves hold digits that must stay Western.
    html += escapeHtml(StringUtils::westernToPersianNumbers(m_value));
    html += QStringLiteral("</td>");
    return html;
}

void TableCell::addRealWidth(int w)
{
    if (m_colspan <= 1) {
        if (m_realWidth == 0)
            m_realWidth = w;
        return;
    }
    m_realWidth += w;
}

void TableCell::addRealHeight(int h)
{
    if (m_rowspan <= 1) {
        if (m_realHeight == 0)
            m_realHeight = h;
        return;
    }
    m_realHeight += h;
}

void TableCell::setPosition(int right, int top)
{
    if (m_right < 0)
        m_right = right;
    if (m_top < 0)
        m_top = top;
}
