// The picker wheel: side-by-side wheels (components) of text rows, each
// stopped on one row, each with the row height its delegate asks for (the
// standard one by default) and its own selection band. It keeps its standard height whatever frame it is given,
// as the platform's wheels do. The user turns a wheel by dragging it, with the
// mouse wheel (once a click has given the picker focus), with the arrow keys
// or by tapping a row above or below the selection band; when a wheel stops
// on a new row the delegate hears of it.
// Rows set by code (selectRow) are not reported.
#pragma once

#include "platform/UIView.h"

#include <QVector>

class PickerViewDelegate;

class PickerView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "PickerView";
    static constexpr int kStandardHeight = 216;
    static constexpr int kRowHeight = 36;

    explicit PickerView(QWidget* parent = nullptr) : PickerView(kKind, parent) {}

    // The delegate fills the wheels and hears the picks; not owned.
    PickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PickerViewDelegate* delegate);
    void reloadAllComponents();

    int numberOfComponents() const { return int(m_selected.size()); }
    int numberOfRowsInComponent(int component) const;
    // -1 for a wheel without rows or a component that does not exist.
    int selectedRowInComponent(int component) const;
    // A row past either end stops the wheel at that end. The animation flag is
    // accepted; the wheel is where it was sent at once.
    void selectRow(int row, int component, bool animated);
    QString titleForRow(int row, int component) const;
    // The standard height for a component that does not exist.
    double rowHeight(int component) const;

    bool showsSelectionIndicator() const { return m_showsSelectionIndicator; }
    void setShowsSelectionIndicator(bool shows);

    // The user's pick of a row: the wheel moves there and the delegate hears it.
    void userSelectRow(int row, int component);

protected:
    PickerView(std::string_view kind, QWidget* parent);
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int componentAt(double x) const;
    QRectF componentRect(int component) const;
    int clampRow(int row, int component) const;
    void paintComponent(QPainter& painter, int component) const;

    PickerViewDelegate* m_delegate = nullptr;
    QVector<int> m_selected;
    QVector<int> m_rowCounts;
    QVector<double> m_rowHeights;
    bool m_showsSelectionIndicator = false;
    // The drag under way: the wheel, where it began, and how far it has gone.
    int m_dragComponent = -1;
    double m_dragStartY = 0;
    double m_dragOffset = 0;
    bool m_dragMoved = false;
    int m_keyComponent = 0;
};
