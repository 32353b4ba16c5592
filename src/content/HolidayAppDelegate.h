#pragma once
// The month calendar's table delegate and the target of its Today button: a
// tap on an event row opens that event on its own screen within the
// calendar's navigation, and Today returns the calendar to today.

#include "content/OrrelViewController.h"
#include "platform/UINavigationController.h"

#include <QObject>
#include <QPointer>

class HolidaySqliteDataSource;
class UITableView;

class HolidayAppDelegate : public QObject {
    Q_OBJECT
public:
    explicit HolidayAppDelegate(QObject* parent = nullptr) : QObject(parent) {}

    void setOrrel(OrrelViewController* controller) { m_orrel = controller; }
    void setNavController(UINavigationController* navController) { m_navController = navController; }
    void setDataSource(HolidaySqliteDataSource* dataSource) { m_dataSource = dataSource; }
    OrrelViewController* orrel() const { return m_orrel; }

    void showAndSelectToday();
    void didSelectRowAtIndexPath(UITableView* tableView, int row);

private:
    QPointer<OrrelViewController> m_orrel;
    QPointer<UINavigationController> m_navController;
    HolidaySqliteDataSource* m_dataSource = nullptr;
};
