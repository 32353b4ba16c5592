#include "toolkit/Table.h"

#include "toolkit/TableLoadException.h"

#include <algorithm>

void Table::load(const XmlNodePtr& node, int maxWidth, int maxHeight)
{
    if (!node)
        return;
    m_node = node;
    m_maxWidth = maxWidth;
    m_maxHeight = maxHeight;
    readAttributes(*node);
    m_font = QFont(QStringLiteral("BYekan"), 15);
    const XmlNodePtr headRow = readHead(*node);
    readBody(*node, headRow);
    m_defaultCellWidth = m_width / m_mtxColumnCount + m_cellspacing - m_borderWidth;
    reCalcHeadWidths();
    calculateMatrixHead();
    calculateMatrixCells();
}

void Table::readAttributes(const XmlNode& root)
{
    auto number = [&](const char* name, int& field, int (*read)(const QString&, const QString&)) {
        const QString text = root.getAttribute(QString::fromLatin1(name));
        if (!text.isNull())
            field = read(text, QString::fromLatin1(name));
    };
    auto colourText = [&](const char* name, QString& field) {
        const QString text = root.getAttribute(QString::fromLatin1(name));
        if (!text.isNull())
            field = text;
    };
    if (const QString text = root.getAttribute(QStringLiteral("frizzHead")); !text.isNull())
        m_frizzHead = text == QLatin1String("true");
    number("width", m_width, TableCell::readLength);
    number("height", m_height, TableCell::readLength);
    number("backColor", m_backColor, TableCell::readDecimal);
    number("foreColor", m_foreColor, TableCell::readDecimal);
    number("bgFocusedColor", m_bgFocusedColor, TableCell::readDecimal);
    number("borderWidth", m_borderWidth, TableCell::readLength);
    number("borderColor", m_borderColor, TableCell::readDecimal);
    number("cellspacing", m_cellspacing, TableCell::readLength);
    number("cellpadding", m_cellpadding, TableCell::readLength);
    // A selection past the largest grid names no cell, whatever its number:
    // it is kept near that bound, so that a step from it is still a number.
    const auto withinReach = [](int index) { return std::clamp(index, -kMaxGridSide - 1, kMaxGridSide); };
    if (const QString text = root.getAttribute(QStringLiteral("selectedColumn")); !text.isNull())
        m_selectedColumn = withinReach(TableCell::readDecimal(text, QStringLiteral("selectedColumn")));
    if (const QString text = root.getAttribute(QStringLiteral("selectedRow")); !text.isNull())
        m_selectedRow = withinReach(TableCell::readDecimal(text, QStringLiteral("selectedRow"))) + 1;
    if (const QString text = root.getAttribute(QStringLiteral("textColor")); !text.isNull()) {
        m_textColor = text;
        m_foreColor = TableCell::readHex(text, QStringLiteral("textColor"));
    }
    colourText("headerBackgroundColor", m_headerBackgroundColor);
    colourText("rowBackgroundColor", m_rowBackgroundColor);
    colourText("rowAlterBackgroundColor", m_rowAlterBackgroundColor);
    colourText("firstRowBackgroundColor", m_firstRowBackgroundColor);
}

XmlNodePtr Table::readHead(const XmlNode& root)
{
    XmlNodePtr headElement = root.getChildNodeByTag(_StrTHead);
    if (!headElement)
        headElement = root.getChildNodeByTag(_StrTBody);
    if (!headElement)
        throw TableLoadException(QStringLiteral("the table has neither thead nor tbody"));
    const XmlNodePtr headRowElement = headElement->getChildNodeByTag(_StrTr);
    m_vHead.clear();
    m_mtxColumnCount = 0;
    if (!headRowElement)
        return nullptr;
    const TableRowPtr headRow = TableRow::init(headRowElement, m_headerBackgroundColor, m_textColor);
    m_maxHeigthsHead = headRow->maxHeigths();
    // Summed wide, so that spans near the int range cannot wrap round to a small count.
    qint64 columns = 0;
    for (const TableCellPtr& cell : headRow->getRowCells()) {
        columns += cell->colspan();
        if (columns > kMaxGridSide)
            throw TableLoadException(QStringLiteral("the head row spans more than %1 columns").arg(kMaxGridSide));
        m_vHead.append(cell);
    }
    m_mtxColumnCount = int(columns);
    return headRowElement;
}

void Table::readBody(const XmlNode& root, const XmlNodePtr& headRowElement)
{
    // Every column is named by the head row; a table without one has no width to share out.
    if (m_mtxColumnCount == 0)
        throw TableLoadException(QStringLiteral("the head row has no cells"));
    const XmlNodePtr body = root.getChildNodeByTag(_StrTBody);
    if (!body)
        throw TableLoadException(QStringLiteral("the table has head cells but no tbody"));

    QList<XmlNodePtr> rowElements = body->children();
    // Without a frozen head, the head row of a thead is also shown as the last body row.
    const XmlNodePtr thead = root.getChildNodeByTag(_StrTHead);
    if (!m_frizzHead && thead && headRowElement)
        rowElements.append(headRowElement);

    if (rowElements.size() > kMaxGridSide)
        throw TableLoadException(QStringLiteral("the body has more than %1 rows").arg(kMaxGridSide));
    if ((qint64(rowElements.size()) + 1) * m_mtxColumnCount > kMaxGridSlots)
        throw TableLoadException(QStringLiteral("the grid has more than %1 slots").arg(kMaxGridSlots));
    m_mtxRowCount = int(rowElements.size());
    m_rowHeigths = QVector<int>(m_mtxRowCount, 0);
    m_vRows.clear();
    newMatrix();
    setHeaderMatix();
    for (int i = 0; i < rowElements.size(); ++i) {
        const bool alternate = i % 2 == 1 && !m_rowAlterBackgroundColor.isEmpty();
        const QString& background = alternate ? m_rowAlterBackgroundColor : m_rowBackgroundColor;
        const TableRowPtr row = TableRow::init(rowElements.at(i), background, m_textColor);
        m_rowHeigths[i] = row->maxHeigths() > m_maxHeight ? m_maxHeight - getHeadHeigth() : row->maxHeigths();
        if (!m_firstRowBackgroundColor.isEmpty())
            row->setFirstCellBgColor(m_firstRowBackgroundColor);
        setMtrixItem(i + 1, *row);
        m_vRows.append(row);
    }
    setMatrixButtom();
}

void Table::newMatrix()
{
    m_matrixCells = QVector<QVector<TableCellPtr>>(m_mtxRowCount + 1, QVector<TableCellPtr>(m_mtxColumnCount));
    m_matrixLines = QVector<QVector<int>>(m_mtxRowCount + 1, QVector<int>(m_mtxColumnCount, 0));
}

void Table::setHeaderMatix()
{
    int column = 0;
    for (const TableCellPtr& cell : m_vHead) {
        for (int k = 0; k < cell->colspan(); ++k, ++column) {
            m_matrixLines[0][column] = k == 0 ? TableCell::_TOP + TableCell::_LEFT + TableCell::_BOTTOM
                                              : TableCell::_TOP + TableCell::_BOTTOM;
            m_matrixCells[0][column] = cell;
        }
    }
    m_matrixLines[0][m_mtxColumnCount - 1] |= TableCell::_RIGHT;
}

void Table::setMtrixItem(int gridRow, const TableRow& row)
{
    const int last = m_mtxColumnCount - 1;
    QVector<int>& lines = m_matrixLines[gridRow];
    int cursor = 0;
    for (const TableCellPtr& cell : row.getRowCells()) {
        // Slots already taken by a cell spanning down from an earlier row are passed over.
        while (cursor < m_mtxColumnCount && lines[cursor] != 0)
            ++cursor;
        for (int k = 0; k < cell->colspan(); ++k, ++cursor) {
            if (cursor > last)
                throw TableLoadException(QStringLiteral("body row %1 has more cells than the head has columns").arg(gridRow));
            lines[cursor] = k == 0 ? TableCell::_TOP + TableCell::_LEFT : TableCell::_TOP;
            m_matrixCells[gridRow][cursor] = cell;
            for (int d = 1; d < cell->rowspan(); ++d) {
                const int lower = gridRow + d;
                if (lower > m_mtxRowCount)
                    throw TableLoadException(QStringLiteral("a rowspan reaches below the last row"));
                m_matrixCells[lower][cursor] = cell;
                int& flags = m_matrixLines[lower][cursor];
                if (k == 0)
                    flags = cursor == last ? TableCell::_LEFT + TableCell::_RIGHT : TableCell::_LEFT;
                else
                    flags = cursor == last ? (flags | TableCell::_RIGHT) : TableCell::_NONE;
            }
        }
    }
    if (cursor > 0)
        lines[cursor - 1] |= TableCell::_RIGHT;
}

void Table::setMatrixButtom()
{
    for (int& flags : m_matrixLines.last())
        flags |= TableCell::_BOTTOM;
}

void Table::reCalcHeadWidths()
{
    QVector<int> widths(m_mtxColumnCount, 0);
    const TableRowPtr second = m_vRows.size() >= 2 ? m_vRows.at(1) : nullptr;
    int start = 0;
    for (const TableCellPtr& head : m_vHead) {
        const int w = head->width() < 1 ? m_defaultCellWidth : head->width();
        int f = w / head->colspan();
        for (int h = start; h < start + head->colspan(); ++h) {
            // A width set on the second body row's cell wins (that row's cells, not its columns).
            if (second && second->getRowCellsCount() > h) {
                const TableCell& sample = *second->getRowCell(h);
                if (sample.width() >= 1)
                    f = sample.width() / sample.colspan();
            }
            f = std::min(f, m_maxWidth);
            widths[h] = int(f * m_scaleSpace);
        }
        start += head->colspan();
    }
    m_headWidths = widths;
}

int Table::getHeadWidth(int column) const
{
    if (!m_headWidths || column < 0 || column >= m_headWidths->size())
        return m_defaultCellWidth;
    const int w = m_headWidths->at(column);
    return w < 1 ? m_defaultCellWidth : w;
}

int Table::getRowHeigth(int r) const
{
    if (r < 1 || r > m_rowHeigths.size())
        return m_defaultCellHeight;
    const int h = m_rowHeigths.at(r - 1);
    return h < 1 ? m_defaultCellHeight : h;
}

TableCellPtr Table::cellAt(int row, int column) const
{
    if (row < 0 || row >= m_matrixCells.size() || column < 0 || column >= m_mtxColumnCount)
        return nullptr;
    return m_matrixCells.at(row).at(column);
}

void Table::calculateMatrixHead()
{
    const int headHeight = m_maxHeigthsHead >= 1 ? m_maxHeigthsHead : getHeadHeigth();
    int x = 0;
    for (int c = 0; c < m_mtxColumnCount; ++c) {
        if (const TableCellPtr cell = cellAt(0, c)) {
            cell->addRealWidth(getHeadWidth(c));
            cell->addRealHeight(headHeight);
            cell->setPosition(x, 0);
        }
        x += getHeadWidth(c);
    }
}

void Table::calculateMatrixCells()
{
    int y = 0;
    for (int r = 1; r <= m_mtxRowCount; ++r) {
        int x = 0;
        for (int c = 0; c < m_mtxColumnCount; ++c) {
            if (const TableCellPtr cell = cellAt(r, c)) {
                cell->addRealWidth(getHeadWidth(c));
                cell->addRealHeight(getRowHeigth(r));
                cell->setPosition(x, y);
            }
            x += getHeadWidth(c);
        }
        y += getRowHeigth(r);
    }
}

int Table::getRealWidth()
{
    if (m_realWidth == 0) {
        for (int c = 0; c < m_mtxColumnCount; ++c)
            m_realWidth += getHeadWidth(c) + m_cellspacing + m_borderWidth;
    }
    return m_realWidth;
}

int Table::getRealHeight()
{
    if (m_realHeight == 0) {
        for (const TableRowPtr& row : m_vRows) {
            const int h = row->maxHeigths() < 1 ? 20 : row->maxHeigths();
            m_realHeight += h + m_cellspacing + m_borderWidth;
        }
    }
    return m_realHeight;
}
