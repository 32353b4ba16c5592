// The opening picture of a service: it covers the whole page, and after the
// first item's waiting time (whole seconds) the workflow moves to the item's
// next state by itself. The timer goes with the page, and when it fires after
// the workflow has moved on (another page came to the front, or the state or
// the service is gone) it does nothing.
#pragma once

#include "pages/NorvikSplashItem.h"
#include "pages/Portlet2.h"

#include <QList>
#include <QPointer>

#include <QTimer>
class UIImageView;

class NorvikSplashPage : public Portlet2 {
    Q_OBJECT
public:
    explicit NorvikSplashPage(NorvikPageHolderBase* holder);

    void addSplashImg(const NorvikSplashItem& item) { m_splashItems.append(item); }
    const QList<NorvikSplashItem>& splashItems() const { return m_splashItems; }
    int getEnteranceType(const NorvikSplashItem& item) const { return NorvikSplashItem::directionOf(item.enteranceType); }
    void showSplashItem(const NorvikSplashItem& item, int enteranceType);
    void runAfterSplash();
    void render() override;
    void commandAction(const CommandPtr&) override {}

    int backgroundColor() const { return m_backgroundColor; }
    UIImageView* imgView() const { return m_imgView; }
    // The running timer, or null (none started, or it has fired).
    QTimer* splashTimer() const { return m_timer; }

protected:
    void viewDidLoad() override;

private:
    // Whether the workflow still stands on this page.
    bool isCurrent() const;

    int m_backgroundColor = 0;
    QList<NorvikSplashItem> m_splashItems;
    UIImageView* m_imgView = nullptr;
    QPointer<QTimer> m_timer;
};
