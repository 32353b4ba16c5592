// The "mapPage" page: the container of the map screen over its content view,
// and a toolbar of "بازگشت" (back) and, when the page names a layers signal,
// "لایه‌ها" (layers). Back runs the page's back command, or closes the page
// when it has none; layers raises the page's layers signal on its state.
#pragma once

#include "pages/Portlet2.h"

class NorvikMapPageHolder;
class RootViewController;

class NorvikMapPage : public Portlet2 {
    Q_OBJECT
public:
    static inline const QString kBackCaption = QStringLiteral("بازگشت");
    static inline const QString kLayersCaption = QStringLiteral("لایه‌ها");

    explicit NorvikMapPage(NorvikPageHolderBase* holder) : Portlet2(holder) {}

    // Command 0 goes back; any other raises the layers signal.
    void commandAction(const CommandPtr& command) override;
    // Raises `layersSignalName` on the page's state, when the page names one.
    void callLayersSignal();

    // Null until the view loads.
    RootViewController* mapViewController() const { return m_mapViewController; }
    NorvikMapPageHolder* mapHolder() const;

protected:
    void viewDidLoad() override;

private:
    QString layersSignalName() const;
    void goBack();
    // Takes the page off the page host and out of the service's shown pages.
    void closePage();

    RootViewController* m_mapViewController = nullptr;
};
