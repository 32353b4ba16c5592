// One cell of a table description: its value, spans, sizes and colours, its
// place in the table (right to left: `right` is the distance of its right edge
// from the table's right edge), and the HTML `td` text it writes of itself.
#pragma once

#include "engine/XmlNode.h"

#include <QString>

#include <memory>

class TableCell;
using TableCellPtr = std::shared_ptr<TableCell>;

class TableCell {
public:
    // Border flags of the grid.
    static constexpr int _TOP = 1;
    static constexpr int _LEFT = 2;
    static constexpr int _RIGHT = 4;
    static constexpr int _BOTTOM = 8;
    static constexpr int _NONE = 16;

    TableCell() = default;
    // The default colours are hexadecimal texts (empty: none). Raises
    // TableLoadException for a number attribute or default colour that is not
    // a number of its kind, and for a span below 1.
    static TableCellPtr init(const XmlNodePtr& node, const QString& defaultBackground, const QString& defaultTextColor);

    // "<td dir='auto' ...>value</td>": the value in Persian digits and HTML-escaped.
    QString description() const;
    // Six characters or more stay; shorter texts get "0" in front up to six.
    static QString left6Pad(const QString& text);

    // Number readers of table texts: an optional "-" then digits of the kind,
    // no prefix. Raise TableLoadException otherwise (also when out of 32 bits).
    static int readDecimal(const QString& text, const QString& what);
    static int readHex(const QString& text, const QString& what);
    // A length in pixels (a width, a height, a border, a spacing) as a decimal.
    // One past any screen is kept at kMaxLength, so that the sums of a grid of
    // them stay ints.
    static int readLength(const QString& text, const QString& what);
    static constexpr int kMaxLength = 10000;

    void addRealWidth(int w);
    void addRealHeight(int h);
    int getRealWidth() const { return m_colspan < 2 ? m_realWidth : m_realWidth / m_rowspan; }
    int getRealHeight() const { return m_rowspan < 2 ? m_realHeight : m_realHeight / m_colspan; }
    // The first slot visited places the cell.
    void setPosition(int right, int top);
    int getBottom() const { return m_top + getRealHeight(); }

    const QString& value() const { return m_value; }
    void setValue(const QString& value) { m_value = value; }
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }
    int colspan() const { return m_colspan; }
    void setColspan(int span) { m_colspan = span; }
    int rowspan() const { return m_rowspan; }
    void setRowspan(int span) { m_rowspan = span; }
    int backColor() const { return m_backColor; }
    void setBackColor(int color) { m_backColor = color; }
    int textColor() const { return m_textColor; }
    void setTextColor(int color) { m_textColor = color; }
    bool multiLine() const { return m_multiLine; }
    void setMultiLine(bool on) { m_multiLine = on; }
    int right() const { return m_right; }
    void setRight(int right) { m_right = right; }
    int top() const { return m_top; }
    void setTop(int top) { m_top = top; }
    int realWidth() const { return m_realWidth; }
    void setRealWidth(int w) { m_realWidth = w; }
    int realHeight() const { return m_realHeight; }
    void setRealHeight(int h) { m_realHeight = h; }
    bool showedValue() const { return m_showedValue; }
    void setShowedValue(bool shown) { m_showedValue = shown; }
    const XmlNodePtr& zeltoXmlNode() const { return m_node; }
    void setZeltoXmlNode(const XmlNodePtr& node) { m_node = node; }
    // Neighbours in the same row; the row owns both, so these are plain links.
    TableCell* nextCell() const { return m_nextCell; }
    void setNextCell(TableCell* cell) { m_nextCell = cell; }
    TableCell* previusCell() const { return m_previusCell; }
    void setPreviusCell(TableCell* cell) { m_previusCell = cell; }

private:
    void readElement(const XmlNode& element);
    static QString colourText(int color);

    QString m_value { QStringLiteral("") };
    int m_width { 0 };
    int m_height { 0 };
    int m_colspan { 1 };
    int m_rowspan { 1 };
    int m_backColor { -2 };
    int m_textColor { -2 };
    bool m_multiLine { false };
    int m_right { -1 };
    int m_top { -1 };
    int m_realWidth { 0 };
    int m_realHeight { 0 };
    bool m_showedValue { false };
    XmlNodePtr m_node;
    TableCell* m_nextCell { nullptr };
    TableCell* m_previusCell { nullptr };
};
