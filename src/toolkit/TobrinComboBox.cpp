#include "toolkit/TobrinComboBox.h"

#include "engine/NorvikWorkflowAction.h"
#include "platform/UIScrollView.h"

TobrinComboBox::TobrinComboBox(std::string_view kind, TransparentForm*, const std::shared_ptr<NorvikShowPageAction>& action,
                               const QString& signal, const QString&, const QString& title,
                               const QList<ListViewItemPtr>& items, int selectedRow, const QImage&)
    : PickerView(kind, nullptr)
    , m_title(title)
    , m_lstitems(items)
    , m_selectedChangeSignal(signal)
    , m_action(action)
{
    setFrame(QRectF(10, 10, 10, 10));
    setShowsSelectionIndicator(true);
    setDelegate(this);
    selectRow(selectedRow, 0, true);
}

TobrinComboBox::TobrinComboBox(std::string_view kind)
    : PickerView(kind, nullptr)
{
    setFrame(QRectF(10, 10, 10, 10));
    setDelegate(this);
}

void TobrinComboBox::setLstitems(const QList<ListViewItemPtr>& items)
{
    m_lstitems = items;
    reloadAllComponents();
}

int TobrinComboBox::selectedIndex() const
{
    if (m_lstitems.isEmpty())
        return -1;
    return selectedRowInComponent(0);
}

ListViewItemPtr TobrinComboBox::selectedItem() const
{
    const int row = selectedIndex();
    return row >= 0 && row < m_lstitems.size() ? m_lstitems.at(row) : nullptr;
}

int TobrinComboBox::selectedValue() const
{
    const ListViewItemPtr item = selectedItem();
    return item ? item->id() : -1;
}

int TobrinComboBox::numberOfComponentsInPickerView(PickerView*)
{
    return 1;
}

int TobrinComboBox::numberOfRowsInComponent(PickerView*, int)
{
    return int(m_lstitems.size());
}

QString TobrinComboBox::titleForRow(PickerView*, int row, int)
{
    const ListViewItemPtr& item = m_lstitems.at(row);
    return item ? item->rawTitle() : QString();
}

void TobrinComboBox::didSelectRow(PickerView*, int, int)
{
    if (m_selectedChangeSignal.isEmpty())
        return;
    if (const auto state = m_action.lock())
        state->doSignal(m_selectedChangeSignal);
}

UIScrollView* TobrinComboBox::findScrollableSuperview() const
{
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* scrollView = qobject_cast<UIScrollView*>(ancestor))
            return scrollView;
    }
    return nullptr;
}
