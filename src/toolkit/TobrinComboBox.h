// The form's choice element: a picker wheel with one row per item, showing the
// item's raw title. Picking a row raises the element's selected-change signal
// on the workflow state that shows the page, when a signal is named.
#pragma once

#include "platform/PickerView.h"
#include "platform/PickerViewDelegate.h"
#include "toolkit/ListViewItem.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class NorvikShowPageAction;
class TransparentForm;
class UIScrollView;

class TobrinComboBox : public PickerView, public PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TobrinComboBox";
    static constexpr int kRowLabelHeight = 70;

    // The form, the icon name and the image are not used.
    TobrinComboBox(TransparentForm* form, const std::shared_ptr<NorvikShowPageAction>& action, const QString& signal,
                   const QString& iconName, const QString& title, const QList<ListViewItemPtr>& items,
                   int selectedRow, const QImage& image)
        : TobrinComboBox(kKind, form, action, signal, iconName, title, items, selectedRow, image) {}

    // -1 when there are no items.
    int selectedIndex() const;
    // Null when there are no items.
    ListViewItemPtr selectedItem() const;
    // The id of the selected item; -1 when there are no items.
    int selectedValue() const;

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    bool required() const { return m_required; }
    void setRequired(bool required) { m_required = required; }
    const QList<ListViewItemPtr>& lstitems() const { return m_lstitems; }
    void setLstitems(const QList<ListViewItemPtr>& items);
    // The state is held weakly: the page it shows owns this element.
    std::shared_ptr<NorvikShowPageAction> action() const { return m_action.lock(); }
    void setAction(const std::shared_ptr<NorvikShowPageAction>& action) { m_action = action; }
    const QString& selectedChangeSignal() const { return m_selectedChangeSignal; }
    void setSelectedChangeSignal(const QString& signal) { m_selectedChangeSignal = signal; }

    void render() {}

    using PickerView::numberOfRowsInComponent;
    using PickerView::titleForRow;
    int numberOfComponentsInPickerView(PickerView* picker) override;
    int numberOfRowsInComponent(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    void didSelectRow(PickerView* picker, int row, int component) override;

    // The nearest scroll view this element lies in, or null. A drag or a wheel
    // turn that starts on the wheel stays with the wheel (it takes the press and
    // accepts the wheel events), so the form around it does not scroll instead.
    UIScrollView* findScrollableSuperview() const;

protected:
    TobrinComboBox(std::string_view kind, TransparentForm* form, const std::shared_ptr<NorvikShowPageAction>& action,
                   const QString& signal, const QString& iconName, const QString& title,
                   const QList<ListViewItemPtr>& items, int selectedRow, const QImage& image);
    // The empty wheel the file-path selector is.
    explicit TobrinComboBox(std::string_view kind);

private:
    QString m_title;
    QList<ListViewItemPtr> m_lstitems;
    QString m_selectedChangeSignal;
    std::weak_ptr<NorvikShowPageAction> m_action;
    bool m_required { false };
    int m_minLength { 0 };
    int m_maxLength { 0 };
};
