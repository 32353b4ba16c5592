// The table of a table page: its description read by the engine's XML front
// end, the table model with its grid (spans, widths, heights), and the HTML
// that the page writes of its cells.
#include "support/FuzzTarget.h"

#include "engine/NorvikXMLUtils.h"
#include "foundation/SoftManager.h"
#include "toolkit/Table.h"
#include "toolkit/TableLoadException.h"

#include <algorithm>

namespace {

// The page's size on a phone, less the header, as the table page passes it.
constexpr int kWidth = 312;
constexpr int kHeight = 430;

// The descriptions in the table pages of a pages text, line breaks in place.
void addTablesOf(const XmlNode& node, FuzzSeeds& seeds, const QString& name)
{
    if (node.nodeName() == QLatin1String("tablePage")) {
        if (const XmlNodePtr content = node.getChildNodeByTag(QStringLiteral("content"))) {
            QString text = content->getAttribute(QStringLiteral("value"));
            text.replace(QLatin1String("\\n"), QLatin1String("\n"));
            seeds.add(name + QLatin1Char('-') + node.getAttribute(QStringLiteral("id")), text.toUtf8());
        }
    }
    for (const XmlNodePtr& child : node.children()) {
        if (child)
            addTablesOf(*child, seeds, name);
    }
}

} // namespace

void fuzz::writeSeeds(FuzzSeeds& seeds)
{
    for (const QString& name : seeds.sampleFiles(QStringLiteral("p*.x"))) {
        const XmlNodePtr pages = NorvikXMLUtils::parseXMLFromString(SoftManager::readEncodedString(seeds.sampleFile(name)));
        if (pages)
            addTablesOf(*pages, seeds, name);
    }
    seeds.add(QStringLiteral("spans"),
        "<table frizzHead='true' width='300' borderWidth='1' cellspacing='2' cellpadding='1' selectedRow='0'>"
        "<thead><tr><td width='40'>a</td><td colspan='2'>b</td></tr></thead>"
        "<tbody><tr><td rowspan='2' backColor='FF0000'>c</td><td>d</td><td multiLine='true'>e</td></tr>"
        "<tr><td colspan='2' textColor='00FF00' height='30'>f</td></tr></tbody></table>");
}

QList<QByteArray> fuzz::dictionary()
{
    return {
        "<table", "</table>", "<thead>", "</thead>", "<tbody>", "</tbody>", "<tr>", "</tr>", "<td", "</td>", "<td>",
        " colspan='", " rowspan='", " width='", " height='", " backColor='", " textColor='", " multiLine='true'",
        " frizzHead='true'", " borderWidth='", " cellspacing='", " cellpadding='", " selectedRow='",
        " selectedColumn='", " foreColor='", " bgFocusedColor='", " borderColor='", " headerBackgroundColor='",
        " rowBackgroundColor='", " rowAlterBackgroundColor='", " firstRowBackgroundColor='",
        "2000000000", "5000000", "10000", "9999", "1000000", "-1", "0", "2147483647", "-2147483648", "FFFFFF", "'>",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const XmlNodePtr description = NorvikXMLUtils::parseXMLFromString(QString::fromUtf8(fuzz::bytesOf(data, size)));
    if (!description)
        return 0;
    Table table;
    try {
        table.load(description, kWidth, kHeight);
    } catch (const std::exception&) {
        // A description the model cannot read: the page shows the empty document.
        return 0;
    }
    if (!table.isValid())
        return 0;
    table.getRealWidth();
    table.getRealHeight();
    // The corner of the grid that a screen shows; the rest is built by the load.
    for (int row = 0; row <= std::min(table.getMtxRowCount(), 64); ++row) {
        table.getRowHeigth(row);
        for (int column = 0; column < std::min(table.getMtxColCount(), 64); ++column)
            table.cellAt(row, column);
    }
    for (const TableCellPtr& cell : table.getHead())
        cell->description();
    for (const TableRowPtr& row : table.getRows()) {
        for (const TableCellPtr& cell : row->getRowCells())
            cell->description();
    }
    return 0;
}
