#pragma once
// The home screen: today's Jalali, Hijri and Gregorian dates, four of today's
// prayer times (both follow the day past midnight while the screen is open)
// and one button per service group that lists a service (the
// buttons are built again when a service is installed or removed). A group opens as a list
// screen presented over the home screen, as a shelf embedded in it
// (MENU_TYPE_LIBRARY), or runs its one service at once.
//
// The class also keeps the page host: the screen on whose view every engine
// page, page chrome, modal dialog and content screen is placed. It is the home
// screen, except after a group of two or more services was presented as a
// list: then it is that list screen, until the next group opening or service
// start sets it again. getRealInstance is always the home screen.
//
// The layout of the interface files "BrindleViewController-type-0" and
// "-type-1" (each with "~ipad" on a tablet) is built in code.

#include "platform/UIImageView.h"
#include "portal/PortalViewController.h"
#include "portal/ServicesListPage.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;
class ServicesListTableView;
class UIButton;
class UIScrollView;
class UITextView;

class BrindleViewController : public PortalViewController {
    Q_OBJECT
public:
    static QString nibNameFor(int menuType, bool ipad);

    explicit BrindleViewController(const QString& nibName);
    ~BrindleViewController() override;

    // The page host (null before the first home screen loads).
    static PortalViewController* getInstance();
    static void setInstance(PortalViewController* host);
    // The home screen (null before it loads).
    static BrindleViewController* getRealInstance();
    // Where a screen opened outside any service (the update notice's) is
    // presented: the page host's view while it is on the window, else the
    // home screen's (a dismissed list screen stays the page host, off the
    // window). Null before the first home screen loads.
    static QWidget* shownHostView();
    // Forgets both, as in a fresh process (tests).
    static void resetForTesting();

    void gotoServiceListPage(UIButton* button);
    void gotoServiceListPageNumber(int groupId, const QString& title);
    void gotoCalendarPage();
    void refreshGroupItemsButtons();
    void removeGroupItemsButtons();
    void addGroupItemsButtons();
    void initServicesList(ServicesListPage* listPage);
    void setContentOffsetToTop();
    void showMemberShipService();
    // The silent catalogue check, and the groups list when a service
    // installed from the catalogue lacks its group; they start once the home
    // screen is up.
    void checkForUpdate();

    bool shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation) override;
    void willRotateToInterfaceOrientation(DeviceOrientation orientation) override;
    void showArm(DeviceOrientation orientation);

    // Outlets.
    UIScrollView* scrollViewDesk() const { return m_scrollViewDesk; }
    UIScrollView* scrollViewServices() const { return m_scrollViewServices; }
    UITextView* azaneSobh() const { return m_azaneSobh; }
    UITextView* tolueAftab() const { return m_tolueAftab; }
    UITextView* azaneZohr() const { return m_azaneZohr; }
    UITextView* azaneMaghreb() const { return m_azaneMaghreb; }
    UITextView* tarikheShamsi() const { return m_tarikheShamsi; }
    UITextView* tarikheGhamari() const { return m_tarikheGhamari; }
    UITextView* tarikheMiladi() const { return m_tarikheMiladi; }
    UITextView* nameOfService() const { return m_nameOfService; }
    UIImageView* armView() const { return m_armView; }
    UIButton* calendarButton() const { return m_calendarButton; }
    ServicesListTableView* servicesListTableView() const { return m_servicesListTableView; }
    const QList<UIButton*>& groupItemButtons() const { return m_groupItemButtons; }
    // The shelf shown in the MENU_TYPE_LIBRARY layout, while one is.
    ServicesListPage* servicesListPage() const { return m_servicesListPage; }
    int widthOfButtons() const { return m_widthOfButtons; }
    int spaceWidthOfButtons() const { return m_spaceWidthOfButtons; }
    bool isLibraryLayout() const;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void buildLayout();
    UITextView* addLabel(const QRectF& frame, int fontSize, Qt::Alignment alignment);
    void initDate();
    void setDate();
    void setOwghatSharee();
    // Wakes at the next midnight, or within a minute so that a clock set
    // anew is seen, and shows the new day's dates and times once it comes.
    void followTheDay();
    void addServicesListTableView();
    void showMembershipGate();
    int menuType() const;

    UIScrollView* m_scrollViewDesk = nullptr;
    UIScrollView* m_scrollViewServices = nullptr;
    UITextView* m_azaneSobh = nullptr;
    UITextView* m_tolueAftab = nullptr;
    UITextView* m_azaneZohr = nullptr;
    UITextView* m_azaneMaghreb = nullptr;
    UITextView* m_tarikheShamsi = nullptr;
    UITextView* m_tarikheGhamari = nullptr;
    UITextView* m_tarikheMiladi = nullptr;
    UITextView* m_nameOfService = nullptr;
    QPointer<UIImageView> m_armView;
    UIButton* m_calendarButton = nullptr;
    ServicesListTableView* m_servicesListTableView = nullptr;
    QPointer<ServicesListPage> m_servicesListPage;
    QList<UIButton*> m_groupItemButtons;
    // The built-in module the home screen runs itself; it lives as long as the home screen.
    MobileServiceItemPtr m_memberShipService;
    int m_widthOfButtons = 0;
    int m_spaceWidthOfButtons = 0;
    bool m_fromMembership = false;
    QTimer* m_dayTimer = nullptr;
    QDate m_shownDay;
};
