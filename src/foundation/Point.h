// A pair of double coordinates; the venue map's point type builds on it.
#pragma once

class Point {
public:
    Point() = default;
    Point(double x, double y) : m_x(x), m_y(y) {}
    virtual ~Point() = default;

    double x() const { return m_x; }
    void setX(double x) { m_x = x; }
    double y() const { return m_y; }
    void setY(double y) { m_y = y; }
    void copyAllPropertiesTo(Point& other) const { other.m_x = m_x; other.m_y = m_y; }

private:
    double m_x { 0.0 };
    double m_y { 0.0 };
};
