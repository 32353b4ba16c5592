// The table of a table page: its attributes, head row, body rows, column
// widths, row heights and a grid that says which cell covers which slot and how
// its borders run. The table page writes the head and body cells as HTML; the
// grid and the cell geometry are what the canvas grid reads.
//
// Grid rows: 0 is the head row, 1 to mtxRowCount the body rows; column 0 is
// the first cell of a row in document order, at the table's right edge.
#pragma once

#include "toolkit/TableRow.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QVector>

#include <memory>
#include <optional>

class Table {
public:
    static inline const QString _StrTHead = QStringLiteral("thead");
    static inline const QString _StrTr = QStringLiteral("tr");
    static inline const QString _StrTBody = QStringLiteral("tbody");
    // The largest grid a description may ask for: the spans of a row (the
    // column count), the body rows, and all slots together. A description that
    // needs more is refused before anything is allocated for it.
    static constexpr int kMaxGridSide = 10000;
    static constexpr qint64 kMaxGridSlots = 1000000;

    Table() = default;
    // Raises TableLoadException as load() does.
    Table(const XmlNodePtr& node, int maxWidth, int maxHeight) { load(node, maxWidth, maxHeight); }

    // Nothing for a null node. Raises TableLoadException for a description it
    // cannot read, leaving the table partly built and not valid.
    void load(const XmlNodePtr& node, int maxWidth, int maxHeight);
    // Whether a load ran to its end.
    bool isValid() const { return m_headWidths.has_value(); }

    bool frizzHead() const { return m_frizzHead; }
    void setFrizzHead(bool on) { m_frizzHead = on; }
    const QList<TableCellPtr>& getHead() const { return m_vHead; }
    const QList<TableRowPtr>& getRows() const { return m_vRows; }
    TableRowPtr getRow(int i) const { return i >= 0 && i < m_vRows.size() ? m_vRows.at(i) : nullptr; }
    int getMtxColCount() const { return m_mtxColumnCount; }
    int getMtxRowCount() const { return m_mtxRowCount; }
    const QVector<QVector<TableCellPtr>>& getMatrixCells() const { return m_matrixCells; }
    const QVector<QVector<int>>& getMatrixItems() const { return m_matrixLines; }
    QVector<TableCellPtr> getMatrixHead() const { return m_matrixCells.isEmpty() ? QVector<TableCellPtr>() : m_matrixCells.first(); }
    QVector<int> getMatrixItemsHead() const { return m_matrixLines.isEmpty() ? QVector<int>() : m_matrixLines.first(); }
    // The slot's cell, or null off the grid or in an empty slot.
    TableCellPtr cellAt(int row, int column) const;

    int getHeadWidth(int column) const;
    // r counts body rows from 1.
    int getRowHeigth(int r) const;
    int getHeadHeigth() const { return m_frizzHead ? m_maxHeigthsHead : m_borderWidth; }
    int getRealWidth();
    int getRealHeight();
    int getPublicWidth() const { return m_publicWidth; }

    void setRows(const QList<TableRowPtr>& rows) { m_vRows = rows; }
    void setHead(const QList<TableCellPtr>& head) { m_vHead = head; }
    void setRowCount(int count) { m_mtxRowCount = count; }
    void setRowheigth(int) {}

    // Attribute fields.
    int backColor() const { return m_backColor; }
    void setBackColor(int c) { m_backColor = c; }
    int foreColor() const { return m_foreColor; }
    void setForeColor(int c) { m_foreColor = c; }
    int bgFocusedColor() const { return m_bgFocusedColor; }
    void setBgFocusedColor(int c) { m_bgFocusedColor = c; }
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int w) { m_borderWidth = w; }
    int borderColor() const { return m_borderColor; }
    void setBorderColor(int c) { m_borderColor = c; }
    int cellspacing() const { return m_cellspacing; }
    void setCellspacing(int v) { m_cellspacing = v; }
    int cellpadding() const { return m_cellpadding; }
    void setCellpadding(int v) { m_cellpadding = v; }
    int width() const { return m_width; }
    void setWidth(int w) { m_width = w; }
    int height() const { return m_height; }
    void setHeight(int h) { m_height = h; }
    int selectedRow() const { return m_selectedRow; }
    void setSelectedRow(int r) { m_selectedRow = r; }
    int selectedColumn() const { return m_selectedColumn; }
    void setSelectedColumn(int c) { m_selectedColumn = c; }
    // Colour texts: hexadecimal digits, empty for none; attributes of the root replace them.
    const QString& textColor() const { return m_textColor; }
    void setTextColor(const QString& c) { m_textColor = c.isNull() ? QStringLiteral("") : c; }
    const QString& headerBackgroundColor() const { return m_headerBackgroundColor; }
    void setHeaderBackgroundColor(const QString& c) { m_headerBackgroundColor = c.isNull() ? QStringLiteral("") : c; }
    const QString& rowBackgroundColor() const { return m_rowBackgroundColor; }
    void setRowBackgroundColor(const QString& c) { m_rowBackgroundColor = c.isNull() ? QStringLiteral("") : c; }
    const QString& rowAlterBackgroundColor() const { return m_rowAlterBackgroundColor; }
    void setRowAlterBackgroundColor(const QString& c) { m_rowAlterBackgroundColor = c.isNull() ? QStringLiteral("") : c; }
    const QString& firstRowBackgroundColor() const { return m_firstRowBackgroundColor; }
    void setFirstRowBackgroundColor(const QString& c) { m_firstRowBackgroundColor = c.isNull() ? QStringLiteral("") : c; }

    const XmlNodePtr& zeltoXmlNode() const { return m_node; }
    const QFont& font() const { return m_font; }
    int defaultCellWidth() const { return m_defaultCellWidth; }
    void setDefaultCellWidth(int w) { m_defaultCellWidth = w; }
    int defaultCellHeight() const { return m_defaultCellHeight; }
    void setDefaultCellHeight(int h) { m_defaultCellHeight = h; }
    QVector<int> headWidths() const { return m_headWidths.value_or(QVector<int>()); }
    const QVector<int>& rowHeigths() const { return m_rowHeigths; }
    int maxHeigthsHead() const { return m_maxHeigthsHead; }
    int maxWidth() const { return m_maxWidth; }
    int maxHeight() const { return m_maxHeight; }
    double scaleSpace() const { return m_scaleSpace; }
    void setScaleSpace(double s) { m_scaleSpace = s; }

private:
    void readAttributes(const XmlNode& root);
    XmlNodePtr readHead(const XmlNode& root);
    void readBody(const XmlNode& root, const XmlNodePtr& headRowElement);
    void reCalcHeadWidths();
    void newMatrix();
    void setHeaderMatix();
    void setMtrixItem(int gridRow, const TableRow& row);
    void setMatrixButtom();
    void calculateMatrixHead();
    void calculateMatrixCells();

    bool m_frizzHead { false };
    int m_backColor { 0 };
    int m_foreColor { 0 };
    int m_bgFocusedColor { 0xFFA000 };
    int m_borderWidth { 1 };
    int m_borderColor { 15 };
    int m_cellspacing { 0 };
    int m_cellpadding { 3 };
    int m_width { 0 };
    int m_height { 0 };
    int m_selectedRow { 1 };
    int m_selectedColumn { 0 };
    QString m_textColor { QStringLiteral("") };
    QString m_headerBackgroundColor { QStringLiteral("") };
    QString m_rowBackgroundColor { QStringLiteral("") };
    QString m_rowAlterBackgroundColor { QStringLiteral("") };
    QString m_firstRowBackgroundColor { QStringLiteral("") };

    QList<TableRowPtr> m_vRows;
    int m_mtxRowCount { 0 };
    QList<TableCellPtr> m_vHead;
    int m_mtxColumnCount { 0 };
    XmlNodePtr m_node;
    int m_publicWidth { 0 };
    QFont m_font;
    QVector<QVector<int>> m_matrixLines;
    QVector<QVector<TableCellPtr>> m_matrixCells;
    int m_defaultCellWidth { 0 };
    int m_defaultCellHeight { 0 };
    std::optional<QVector<int>> m_headWidths;
    QVector<int> m_rowHeigths;
    int m_realWidth { 0 };
    int m_realHeight { 0 };
    int m_maxHeigthsHead { 0 };
    int m_maxWidth { 0 };
    int m_maxHeight { 0 };
    double m_scaleSpace { 1.0 };
};
