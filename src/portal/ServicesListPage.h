#pragma once
// The shelf of a group in the MENU_TYPE_LIBRARY layout: the service icons two
// to a board, drawn in the table that the home screen embeds. Its own view is
// never shown. The selected position, the services, their titles and their
// count are shared by every shelf (the gallery page reads the count too).

#include "foundation/MobileServiceItem.h"
#include "portal/PortalViewController.h"

#include <QList>
#include <QStringList>

class ServicesListTableView;
class UIView;

class ServicesListPage : public PortalViewController {
    Q_OBJECT
public:
    explicit ServicesListPage(const QString& nibName = QStringLiteral("ServicesListPage"), QObject* parent = nullptr);

    void setShowPlace(int groupId) { m_showPlace = groupId; }
    int showPlace() const { return m_showPlace; }
    // Loads the group's services; runs the one service at once when there is one.
    void initialize();
    // The number of services, also kept as tempCountOfServices.
    int countOfServices();
    void setTableView(ServicesListTableView* table) { m_tableView = table; }
    ServicesListTableView* tableView() const { return m_tableView; }

    // Table data source: ceil(n / 2) rows; row r as a cell view of the table's width.
    int numberOfRows() const;
    UIView* cellForRow(int row) const;
    // Runs service newRow when there is one; the row itself is not used.
    void runService(int row);

    static int newRow() { return s_newRow; }
    static void setNewRow(int row) { s_newRow = row; }
    static int tempCountOfServices() { return s_tempCountOfServices; }
    static void setTempCountOfServices(int count) { s_tempCountOfServices = count; }
    static const QList<MobileServiceItemPtr>& services() { return s_services; }
    static const QStringList& titles() { return s_titles; }

private:
    int m_showPlace = 0;
    ServicesListTableView* m_tableView = nullptr;  // lives with the home view

    static inline int s_newRow = 0;
    static inline int s_tempCountOfServices = 0;
    static inline QList<MobileServiceItemPtr> s_services;
    static inline QStringList s_titles;
};
