// A list of the city guide: the categories under a parent or, for a category
// without children, its units (a search gives units directly). A category row
// lays the next list over this one, a unit row the unit's details. The rows
// are "BYekan" 22 on the index strip on every device.
#pragma once

#include "content/CityInfoItem.h"
#include "content/ContentListScreen.h"
#include "content/MnuItem.h"

class CityDBListPage : public ContentListScreen {
    Q_OBJECT
public:
    explicit CityDBListPage(const QString& caption, QObject* parent = nullptr);

    int parentId() const { return m_parentId; }
    void setParentId(int parentId) { m_parentId = parentId; }
    // Fills the rows from the guide's files for the parent.
    void setInitial();
    // Units found by a search.
    void setInfoItems(const QList<citydb::CityInfoItem>& units);

    const QStringList& cityDBTitles() const { return rows(); }
    const QList<citydb::MnuItem>& menuItems() const { return m_menuItems; }
    const QList<citydb::CityInfoItem>& infoItems() const { return m_infoItems; }

protected:
    void didSelectRow(int row) override;
    QFont rowFont() const override;
    QString stripMeasureText() const override { return QStringLiteral("just one line"); }

private:
    void readCityDBMenuItems();

    int m_parentId = -1;
    QList<citydb::MnuItem> m_menuItems;
    QList<citydb::CityInfoItem> m_infoItems;
};
