// One row of a list view or menu page: the id a tap records (and, on a menu,
// the command it runs) and the text the row shows.
#pragma once

#include <QString>

class ListItems {
public:
    ListItems() = default;
    ListItems(int id, const QString& title) : m_id(id), m_title(title) {}

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

private:
    int m_id = 0;
    QString m_title;
};
