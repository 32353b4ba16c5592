// The city guide's categories, read from "mnu.bin": an int32 count (less than
// 1 means none), then per category its id, its parent's id (-1 at the top)
// and its title as a stored text. A missing or short file gives no categories.
#pragma once

#include "content/MnuItem.h"

#include <QByteArray>
#include <QList>

class MnuManager {
public:
    // Reads the shipped file.
    MnuManager();

    static QList<citydb::MnuItem> loadFromFile(const QByteArray& bytes);

    const QList<citydb::MnuItem>& items() const { return m_items; }
    // The categories under a parent, in file order.
    QList<citydb::MnuItem> getItems(int parentId) const;

private:
    QList<citydb::MnuItem> m_items;
};
