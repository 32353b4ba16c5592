// The map page's container: a view that holds the map screen's view and
// follows its own size.
#pragma once

#include <QObject>
#include <QPointer>

class MainViewController;
class NorvikMapPage;
class UIView;

class RootViewController : public QObject {
    Q_OBJECT
public:
    // Builds its view and the map screen; the page owns the container.
    explicit RootViewController(NorvikMapPage* page);
    ~RootViewController() override;

    UIView* view() const { return m_view; }
    MainViewController* mainViewController() const { return m_mainViewController; }
    NorvikMapPage* norvikMapPage() const { return m_norvikMapPage; }

private:
    QPointer<NorvikMapPage> m_norvikMapPage;
    QPointer<UIView> m_view;
    MainViewController* m_mainViewController = nullptr;
};
