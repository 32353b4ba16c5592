// The sizes of the scrollable grid's two scroll bars: a track along the left
// and the bottom edge and a thumb placed by the scroll position. Nothing is
// drawn; the worked-out rectangles are kept so their arithmetic can be read.
#pragma once

#include <QPainter>
#include <QRect>

class ScrollBars {
public:
    static int _ScrollWidth() { return 4; }
    static int _ScrollBtnWidth() { return s_scrollBtnWidth; }
    static void set_ScrollBtnWidth(int width) { s_scrollBtnWidth = width; }

    ScrollBars(QPainter* g, int top, int left, int width, int height, int initWidth, int initHeight);

    // Nothing when the whole table fits; else the bars of the directions that do not.
    void paint(int vertical, int horizontal);
    void showBottom(int horizontal);
    void showLeft(int vertical);
    void showFullBottom();
    void showFullLeft();

    // What the last show operations worked out (empty until then).
    const QRect& verticalTrack() const { return m_verticalTrack; }
    const QRect& horizontalTrack() const { return m_horizontalTrack; }
    double verticalThumb() const { return m_verticalThumb; }
    double horizontalThumb() const { return m_horizontalThumb; }

    int top() const { return m_top; }
    void setTop(int v) { m_top = v; }
    int left() const { return m_left; }
    void setLeft(int v) { m_left = v; }
    int width() const { return m_width; }
    void setWidth(int v) { m_width = v; }
    int height() const { return m_height; }
    void setHeight(int v) { m_height = v; }
    int initWidth() const { return m_initWidth; }
    void setInitWidth(int v) { m_initWidth = v; }
    int initHeight() const { return m_initHeight; }
    void setInitHeight(int v) { m_initHeight = v; }
    double widthPercent() const { return m_widthPercent; }
    void setWidthPercent(double v) { m_widthPercent = v; }
    double heightPercent() const { return m_heightPercent; }
    void setHeightPercent(double v) { m_heightPercent = v; }
    QPainter* g() const { return nullptr; }
    void setG(QPainter* g) { m_g = g; }
    int scrollHeigh() const { return m_scrollHeigh; }
    void setScrollHeigh(int v) { m_scrollHeigh = v; }

private:
    int m_top { 0 };
    int m_left { 0 };
    int m_width { 0 };
    int m_height { 0 };
    int m_initWidth { 0 };
    int m_initHeight { 0 };
    double m_widthPercent { 0 };
    double m_heightPercent { 0 };
    QPainter* m_g { nullptr };
    int m_scrollHeigh { 0 };
    QRect m_verticalTrack;
    QRect m_horizontalTrack;
    double m_verticalThumb { 0 };
    double m_horizontalThumb { 0 };

    static inline int s_scrollBtnWidth { 4 };
};
