#pragma once
// One event on a screen of its own, pushed over the month calendar: its title
// centred and wrapped over as many lines as it needs. The screen goes with its
// view when the navigation pops it.

#include "content/Holiday.h"

#include <QObject>
#include <QPointer>

class UILabel;
class UIView;

class HolidaysDetailViewController : public QObject {
    Q_OBJECT
public:
    explicit HolidaysDetailViewController(const Holiday& holiday);

    const Holiday& holiday() const { return m_holiday; }
    UIView* view();
    UILabel* label() const { return m_label; }

private:
    Holiday m_holiday;
    QPointer<UIView> m_view;
    UILabel* m_label = nullptr;
};
