// utils.CityInfoItem: an older city-guide unit record; nothing in the system
// creates it (the city guide has its own records).
#pragma once

#include <QString>

#include <cstdint>

namespace utils {

class CityInfoItem {
public:
    // Each argument is stored as given in the field of the same position; nothing is checked, so
    // an empty name, phone or address is kept as it is.
    CityInfoItem(int32_t id, const QString& unitName, const QString& phone, const QString& addr, int32_t idMenu)
        : m_ID(id), m_UnitName(unitName), m_Phone(phone), m_ADDR(addr), m_ID_menu(idMenu) {}

    // Shows only the ID and the unit name, e.g. ID 7 with unit name Bank gives "RememberItem: (7 ,
    // Bank)"; phone, address and menu ID are left out.
    QString description() const { return QStringLiteral("RememberItem: (%1 , %2)").arg(m_ID).arg(m_UnitName); }
    int32_t ID() const { return m_ID; }
    void setID(int32_t id) { m_ID = id; }
    const QString& UnitName() const { return m_UnitName; }
    void setUnitName(const QString& name) { m_UnitName = name; }
    const QString& Phone() const { return m_Phone; }
    void setPhone(const QString& phone) { m_Phone = phone; }
    const QString& ADDR() const { return m_ADDR; }
    void setADDR(const QString& addr) { m_ADDR = addr; }
    int32_t ID_menu() const { return m_ID_menu; }
    void setID_menu(int32_t id) { m_ID_menu = id; }

private:
    int32_t m_ID { 0 };
    QString m_UnitName;
    QString m_Phone;
    QString m_ADDR;
    int32_t m_ID_menu { 0 };
};

} // namespace utils
