// The installed services screen ("ShowAvailableListServices"): every service
// in the store, built-in and downloaded, by title. A tap on a row asks
// "آیا مایل به حذف سرویس می‌باشید؟"; "تایید" deletes the rows of that service
// from the store and reads the list again. Nothing else of the service goes
// (its saved data sources stay), and a built-in service deleted here comes
// back only when the whole table is empty at a launch.
#pragma once

#include "content/ContentListScreen.h"
#include "foundation/MobileServiceItem.h"

#include <QList>
#include <QString>

class AlertView;

class AvailableServices : public ContentListScreen {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("سرویس‌های موجود");
    static inline const QString kQuestion = QStringLiteral("آیا مایل به حذف سرویس می‌باشید؟");
    static inline const QString kCancelButton = QStringLiteral("انصراف");
    static inline const QString kOkButton = QStringLiteral("تایید");

    explicit AvailableServices(QObject* parent = nullptr);
    ~AvailableServices() override { deleteView(); }

    // Presents the screen on the page host; null without a page host.
    static AvailableServices* present();

    void loadServices();
    // The answer to the question about the service last tapped.
    void alertViewClickedButtonAtIndex(int buttonIndex);

    const QList<MobileServiceItemPtr>& services() const { return m_services; }
    int serviceId() const { return m_serviceId; }

protected:
    UIView* loadView() override;
    void didSelectRow(int row) override;
    QFont rowFont() const override;
    QString stripMeasureText() const override { return QStringLiteral("temp"); }

private:
    QList<MobileServiceItemPtr> m_services;
    int m_serviceId = 0;
};
