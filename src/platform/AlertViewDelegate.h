// The receiver of an alert's buttons. A receiver that goes away before the
// alerts that name it forgets itself from them, so no alert calls a dead one.
#pragma once

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate();
    virtual void alertViewClickedButtonAtIndex(AlertView* alert, int buttonIndex) = 0;

protected:
    AlertViewDelegate() = default;
    AlertViewDelegate(const AlertViewDelegate&) = default;
    AlertViewDelegate& operator=(const AlertViewDelegate&) = default;
};
