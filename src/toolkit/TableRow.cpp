#include "toolkit/TableRow.h"

TableRowPtr TableRow::init(const XmlNodePtr& node, const QString& defaultBackground, const QString& defaultTextColor)
{
    auto row = std::make_shared<TableRow>();
    row->m_defBackground = defaultBackground;
    row->m_defTextColor = defaultTextColor;
    row->m_node = node;
    if (!node)
        return row;
    QList<TableCellPtr> cells;
    for (const XmlNodePtr& child : node->children())
        cells.append(TableCell::init(child, defaultBackground, defaultTextColor));
    row->setTableCells(cells);
    return row;
}

void TableRow::setTableCells(const QList<TableCellPtr>& cells)
{
    m_rowCells = cells;
    m_rowCellsCount = int(cells.size());
    m_maxHeigths = 0;
    for (int i = 0; i < cells.size(); ++i) {
        TableCell& cell = *cells.at(i);
        cell.setPreviusCell(i > 0 ? cells.at(i - 1).get() : nullptr);
        cell.setNextCell(i + 1 < cells.size() ? cells.at(i + 1).get() : nullptr);
        m_maxHeigths = std::max(m_maxHeigths, cell.height());
    }
}

void TableRow::setFirstCellBgColor(const QString& hexColor)
{
    if (m_rowCells.isEmpty())
        return;
    m_rowCells.first()->setBackColor(TableCell::readHex(hexColor, QStringLiteral("firstRowBackgroundColor")));
}
