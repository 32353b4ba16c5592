/*
 * Works out, for a grid whose body shows width by height of a table initWidth by initHeight, the
 * scale factors and the track and thumb placement of its scroll bars. The constructor fixes the
 * ratios, and paint then fills in only the directions that overflow.
 */
#include "toolkit/ScrollBars.h"

ScrollBars::ScrollBars(QPainter* g, int top, int left, int width, int height, int initWidth, int initHeight)
    : m_top(top)
    , m_left(left)
    , m_width(width)
    , m_height(height)
    , m_initWidth(initWidth)
    , m_initHeight(initHeight)
    , m_g(g)
{
    m_widthPercent = double(width) / initWidth;
    // The 4 added to the height is the bar width from _ScrollWidth; the same visible span goes
    // into the thumb length below.
    m_heightPercent = double(height + 4) / initHeight;
    // A table without body height has no bar to size (and no integer to divide by).
    m_scrollHeigh = initHeight == 0 ? 0 : (height + 4) * (height + 4) / initHeight;
}

void ScrollBars::paint(int vertical, int horizontal)
{
    if (m_height >= m_initHeight && m_width >= m_initWidth)
        return;
    if (m_height < m_initHeight) {
        showFullLeft();
        showLeft(vertical);
    }
    if (m_width < m_initWidth) {
        showFullBottom();
        showBottom(horizontal);
    }
}

void ScrollBars::showFullLeft()
{
    m_verticalTrack = QRect(m_left, m_top - 1, 4, m_height);
}

void ScrollBars::showFullBottom()
{
    m_horizontalTrack = QRect(m_left, m_top + m_height - 4, m_width - 1, 4);
}

void ScrollBars::showLeft(int vertical)
{
    // Example: a scroll offset of 200 with heightPercent 0.25 puts the thumb 50 points down the
    // track.
    m_verticalThumb = vertical * m_heightPercent;
}

void ScrollBars::showBottom(int horizontal)
{
    m_horizontalThumb = horizontal * m_widthPercent;
}
