// The units of one city-guide category, read from "<id>i.bin": an int32 count
// (less than 1 means none), then per unit its id and its name, telephone and
// address as stored texts. A category without units has no file; a missing or
// short file gives no units.
#pragma once

#include "content/CityInfoItem.h"

#include <QByteArray>
#include <QList>

class CityInfoManager {
public:
    // Reads the category's shipped unit file.
    explicit CityInfoManager(int idMenu);

    static QList<citydb::CityInfoItem> loadFromFile(int idMenu, const QByteArray& bytes);

    int id_menu() const { return m_idMenu; }
    const QList<citydb::CityInfoItem>& getItems() const { return m_items; }

private:
    int m_idMenu;
    QList<citydb::CityInfoItem> m_items;
};
