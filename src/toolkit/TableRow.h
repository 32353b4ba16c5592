// One row of a table description: a cell for every child of the row element,
// in order, linked to their neighbours, and the tallest cell height.
#pragma once

#include "toolkit/TableCell.h"

#include <QList>
#include <QString>

#include <memory>

class TableRow;
using TableRowPtr = std::shared_ptr<TableRow>;

class TableRow {
public:
    TableRow() = default;
    // Raises TableLoadException for a cell it cannot read.
    static TableRowPtr init(const XmlNodePtr& node, const QString& defaultBackground, const QString& defaultTextColor);

    const QList<TableCellPtr>& getRowCells() const { return m_rowCells; }
    TableCellPtr getRowCell(int i) const { return i >= 0 && i < m_rowCells.size() ? m_rowCells.at(i) : nullptr; }
    int getRowCellsCount() const { return m_rowCellsCount; }
    void setTableCells(const QList<TableCellPtr>& cells);
    // The first cell's background becomes the hexadecimal colour, whatever it had.
    void setFirstCellBgColor(const QString& hexColor);

    const XmlNodePtr& zeltoXmlNode() const { return m_node; }
    int maxHeigths() const { return m_maxHeigths; }
    void setMaxHeigths(int height) { m_maxHeigths = height; }
    const QString& defHeaderBackgroundColor() const { return m_defBackground; }
    const QString& defTextColor() const { return m_defTextColor; }

private:
    QList<TableCellPtr> m_rowCells;
    XmlNodePtr m_node;
    int m_maxHeigths { 0 };
    int m_rowCellsCount { 0 };
    QString m_defBackground;
    QString m_defTextColor;
};
