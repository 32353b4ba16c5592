// A list item of the older Bluetooth list. No component of the system creates one; it keeps its fields and does nothing.
#pragma once

#include "toolkit/ListViewItem.h"
#include <QString>
#include <memory>
#include <optional>

class BluetoothListViewItem : public ListViewItem {
public:
};
