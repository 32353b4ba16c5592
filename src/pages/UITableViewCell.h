// One row of a UITableView: a content view that the page fills, an optional
// background view beneath it and a selected-background view shown while the
// row is selected. Views marked flexible follow the cell's size as it changes
// (the cell is made at a nominal size and sized by its table afterwards).
#pragma once

#include "platform/UIView.h"

#include <QList>
#include <QPointer>
#include <QString>

class UITableViewCell : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "UITableViewCell";
    enum class SelectionStyle { None, Blue };
    // A new cell's size before its table places it.
    static constexpr double kNominalHeight = 44;

    explicit UITableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    const QString& reuseIdentifier() const { return m_reuseIdentifier; }
    UIView* contentView() const { return m_contentView; }

    UIView* backgroundView() const { return m_backgroundView; }
    // The cell takes the view; null removes the current one.
    void setBackgroundView(UIView* view);
    UIView* selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(UIView* view);

    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style) { m_selectionStyle = style; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    // The view (on the content view) keeps its margins to the cell's edges.
    void setFlexibleSize(UIView* view) { m_flexible.append(view); }
    void clearFlexibleViews() { m_flexible.clear(); }

protected:
    UITableViewCell(std::string_view kind, const QString& reuseIdentifier, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeDecorations();

    QString m_reuseIdentifier;
    UIView* m_contentView = nullptr;
    QPointer<UIView> m_backgroundView;
    QPointer<UIView> m_selectedBackgroundView;
    SelectionStyle m_selectionStyle = SelectionStyle::Blue;
    bool m_selected = false;
    QList<QPointer<UIView>> m_flexible;
};
