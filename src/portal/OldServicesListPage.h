#pragma once
// The list screen of a group (MENU_TYPE_DOWN, MENU_TYPE_SIMPLE and the update
// group): one row per service with its icon at the right edge (whole, in a
// square as high as the row or as wide as the icon, the smaller) and its
// title, presented over the home screen. A tap on a row selects it (its
// background becomes "menu_item_selected.png") and runs that service on this
// screen (it is the page host while shown); the back button dismisses it.

#include "foundation/MobileServiceItem.h"
#include "portal/PortalViewController.h"

#include <QList>
#include <QString>

class UIButton;
class UIImageView;
class UIScrollView;
class UITextView;
class UIView;

class OldServicesListPage : public PortalViewController {
    Q_OBJECT
public:
    explicit OldServicesListPage(const QString& nibName = QStringLiteral("ServicesListPage"), QObject* parent = nullptr);

    void setServices(const QList<MobileServiceItemPtr>& services) { m_services = services; }
    const QList<MobileServiceItemPtr>& services() const { return m_services; }
    void setShowPlace(int groupId) { m_showPlace = groupId; }
    int showPlace() const { return m_showPlace; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }

    void btnActionBack();
    void runService(int row);
    // Squares the icons to the row height for the current screen width.
    void showIcons(DeviceOrientation orientation);

    bool shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation) override;
    void willRotateToInterfaceOrientation(DeviceOrientation orientation) override { showIcons(orientation); }

    // Outlets and rows (tests read them).
    UITextView* captionLabel() const { return m_captionLabel; }
    UIScrollView* scvMain() const { return m_scvMain; }
    UIView* footerToolbar() const { return m_footerToolbar; }
    UIImageView* headerImage() const { return m_headerImage; }
    UIButton* backButton() const { return m_btnActionBack; }
    const QList<UIImageView*>& iconImages() const { return m_iconImages; }
    // The row views, top to bottom; each row's tag is its index.
    const QList<UIView*>& rows() const { return m_rows; }
    // The height of one row: the line height of "ss" in "BYekan" 22 plus 25.
    static int rowHeight(double screenWidth);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void initialize();
    void buildRows();
    UIView* cellForRow(int row, double width);
    // Shows the selected background of that row only.
    void selectRow(int row);

    int m_showPlace = 0;
    UIImageView* m_backgroundImage = nullptr;
    UIView* m_footerToolbar = nullptr;
    UITextView* m_captionLabel = nullptr;
    UIButton* m_btnActionBack = nullptr;
    UITextView* m_backTitle = nullptr;
    UIImageView* m_toolbarImage = nullptr;
    UIImageView* m_headerImage = nullptr;
    UIScrollView* m_scvMain = nullptr;
    QString m_title;
    QList<UIImageView*> m_iconImages;
    QList<UIImageView*> m_selectedBackgrounds;
    QList<UIView*> m_rows;
    QList<MobileServiceItemPtr> m_services;
};
