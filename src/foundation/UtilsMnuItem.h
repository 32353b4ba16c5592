// utils.MnuItem: an older city-guide category record; nothing in the system
// creates it. Its constructor keeps nothing and its title reads empty.
#pragma once

#include <QString>

#include <cstdint>

namespace utils {

class MnuItem {
public:
    MnuItem(int32_t, const QString&, int32_t) {}

    QString title() const { return QStringLiteral(""); }
    void setTitle(const QString& title) { m_title = title; }
    QString description() const { return QStringLiteral(""); }
    int32_t id() const { return m_id; }
    void setId(int32_t id) { m_id = id; }
    int32_t parent() const { return m_parent; }
    void setParent(int32_t parent) { m_parent = parent; }

private:
    int32_t m_id { 0 };
    QString m_title;
    int32_t m_parent { 0 };
};

} // namespace utils
