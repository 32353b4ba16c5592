#pragma once
// The month calendar screen below its navigation bar: a header with the
// month's name and year between the two arrows (the left one moves forward in
// time, as the week runs right to left), the selected day's Hijri and
// Gregorian dates and the weekday letters from Saturday at the right to Friday
// at the left; beneath it the grid and, under the grid, the selected day's
// events. The table and the grid's shadow follow the grid's height as months
// of five and six weeks slide in.

#include "content/OrrelDate.h"
#include "platform/UIView.h"

#include <QList>
#include <QPointer>

#include <optional>

class OrrelGridView;
class OrrelLogic;
class OrrelViewDelegate;
class UIButton;
class UIImageView;
class UILabel;
class UITableView;

class OrrelView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "OrrelView";

    // Both the delegate and the logic are needed: a view without them is refused
    // (std::invalid_argument, "Incomplete initializer: ...").
    OrrelView(const QRectF& frame, OrrelViewDelegate* delegate, OrrelLogic* logic, QWidget* parent = nullptr);

    // 79 points on a phone, 99 on a tablet.
    static double headerHeight();
    // Where the header starts: below the navigation bar the modern system lays over the screen.
    static double contentOffset();
    static bool isIpad();

    void showPreviousMonth();
    void showFollowingMonth();
    void slideDown();
    void slideUp();
    void jumpToSelectedMonth();
    void selectDate(const OrrelDate& date);
    bool isSliding() const;
    void markTilesForDates(const QList<OrrelDate>& dates);
    void markTilesForVacationDates(const QList<OrrelDate>& dates);
    std::optional<OrrelDate> selectedDate() const;

    // The title sized to its text and centred.
    void setHeaderTitleText(const QString& text);

    UITableView* tableView() const { return m_tableView; }
    UILabel* tavarikhView() const { return m_tavarikhView; }
    UILabel* headerTitleLabel() const { return m_headerTitleLabel; }
    OrrelGridView* gridView() const { return m_gridView; }
    UIButton* leftButton() const { return m_leftButton; }
    UIButton* rightButton() const { return m_rightButton; }
    const QList<UILabel*>& weekdayLabels() const { return m_weekdayLabels; }
    UIImageView* shadowView() const { return m_shadowView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(UIView* header);
    void buildContent(UIView* content);
    UIButton* makeArrow(const QRectF& frame, const QString& image, const QString& accessibility);
    void addWeekdayLabels(UIView* header);
    // The table and the shadow start where the grid ends.
    void followGrid();

    OrrelViewDelegate* m_delegate = nullptr;
    QPointer<OrrelLogic> m_logic;
    double m_ipadScale = 1.0;
    UILabel* m_headerTitleLabel = nullptr;
    OrrelGridView* m_gridView = nullptr;
    UILabel* m_tavarikhView = nullptr;
    UITableView* m_tableView = nullptr;
    UIImageView* m_shadowView = nullptr;
    UIButton* m_leftButton = nullptr;
    UIButton* m_rightButton = nullptr;
    QList<UILabel*> m_weekdayLabels;
};
