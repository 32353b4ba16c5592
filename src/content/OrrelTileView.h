#pragma once
// One day of the month grid, drawn with QPainter: the day number in Persian
// digits over the picture of its state (today, selected), in the dim colour
// of a neighbouring month's day, in red on a Friday or a holiday, with a small
// marker when the day has events. Touches go to the grid beneath.

#include "content/OrrelDate.h"
#include "platform/UIView.h"

#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <optional>

class OrrelTileView : public UIView {
    Q_OBJECT
public:
    static constexpr std::string_view kKind = "OrrelTileView";
    enum Type : uint8_t { MonthDay = 0, AdjacentMonthDay = 1, Today = 2 };

    // 46 x 44 points on a phone, 109 x 109 on a tablet.
    static QSizeF tileSize();

    OrrelTileView(const QRectF& frame, QWidget* parent = nullptr);

    // Back to the home position and size, no date, no state; the holiday flag stays.
    void resetState();

    const std::optional<OrrelDate>& date() const { return m_date; }
    void setDate(const std::optional<OrrelDate>& date);
    QPointF origin() const { return m_origin; }

    void setSelected(bool selected);
    void setType(Type type);
    void setHighlighted(bool highlighted);
    void setMarked(bool marked);
    void setVacated(bool vacated);

    bool isToday() const { return m_flags.type == Today; }
    bool belongsToAdjacentMonth() const { return m_flags.type == AdjacentMonthDay; }
    bool isSelected() const { return m_flags.selected; }
    bool isHighlighted() const { return m_flags.highlighted; }
    bool isMarked() const { return m_flags.marked; }
    bool isVacated() const { return m_flags.vacated; }
    Type type() const { return Type(m_flags.type); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Flags {
        uint8_t selected : 1 = 0;
        uint8_t highlighted : 1 = 0;
        uint8_t marked : 1 = 0;
        uint8_t vacated : 1 = 0;
        uint8_t type : 2 = MonthDay;
    };

    // One point more to the left and below, the look of the selected and today tiles.
    void grow(bool bigger);
    bool isRedDay() const;

    std::optional<OrrelDate> m_date;
    QPointF m_origin;
    Flags m_flags;
};
