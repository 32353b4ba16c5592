// The form's lookup list: a combo box whose value the form page reads as the
// chosen item's id rather than its row.
#pragma once

#include "toolkit/TobrinComboBox.h"

class TobrinListLookup : public TobrinComboBox {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "TobrinListLookup";

    TobrinListLookup(TransparentForm* form, const std::shared_ptr<NorvikShowPageAction>& action, const QString& signal,
                     const QString& iconName, const QString& title, const QList<ListViewItemPtr>& items,
                     int selectedRow, const QImage& image)
        : TobrinComboBox(kKind, form, action, signal, iconName, title, items, selectedRow, image) {}
};
