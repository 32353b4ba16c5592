#pragma once
// The screen object of the portal shell: a view built on first use (loadView,
// then viewDidLoad, once), modal presentation of another screen over this one,
// and the rotation answers. Presenting lays the other screen's view over the
// whole window (the superview of this screen's view, or this view itself when
// it has none) and returns at once; the presented screen dismisses itself.

#include "platform/DeviceInfo.h"
#include "platform/UIView.h"

#include <QObject>
#include <QPointer>
#include <QString>


class PortalViewController : public QObject {
    Q_OBJECT
public:
    explicit PortalViewController(const QString& nibName = QString(), QObject* parent = nullptr);
    ~PortalViewController() override;

    // The interface file this screen was made from (its layout is built in code).
    const QString& nibName() const { return m_nibName; }

    // Loads the view on first use.
    UIView* view();
    bool isViewLoaded() const { return m_view != nullptr; }

    // Lays `screen` over this screen's window; `screen` stays owned by the caller
    // unless it has no parent, in which case this screen takes it.
    void presentModalViewController(PortalViewController* screen, bool animated);
    // Takes the presented screen (or, on a presented screen, itself) off the window.
    void dismissModalViewControllerAnimated(bool animated);
    PortalViewController* modalViewController() const { return m_presented.data(); }
    PortalViewController* presentingViewController() const { return m_presenting.data(); }

    // Rotation answers; the default is portrait only.
    virtual bool shouldAutorotateToInterfaceOrientation(DeviceOrientation orientation);
    virtual void willRotateToInterfaceOrientation(DeviceOrientation) {}

protected:
    // Builds m_view; the default is a plain view the size of the screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    void setView(UIView* view);

private:
    QString m_nibName;
    QPointer<UIView> m_view;
    QPointer<PortalViewController> m_presented;
    QPointer<PortalViewController> m_presenting;
};
