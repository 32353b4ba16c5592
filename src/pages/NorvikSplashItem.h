// One picture of a splash page: which resource it shows, how long the page
// stays, and which state runs afterwards. The entrance movement is kept as
// read; every picture is shown at once.
#pragma once

#include <QImage>
#include <QString>

class NorvikSplashItem {
public:
    static constexpr int AT_ONCE = 0;
    static constexpr int UP = 1;
    static constexpr int DOWN = 2;
    static constexpr int LEFT = 3;
    static constexpr int RIGHT = 4;
    static constexpr int UP_LEFT = 5;
    static constexpr int UP_RIGHT = 6;
    static constexpr int DOWN_LEFT = 7;
    static constexpr int DOWN_RIGHT = 8;

    NorvikSplashItem(const QString& src, int backgroundColor, const QString& caption, int nextState, int waitingTime)
        : src(src), waitingTime(waitingTime), backgroundColor(backgroundColor), caption(caption), nextState(nextState)
    {
    }

    // The direction constant of an entrance text ("up", "down_left", ...); AT_ONCE for any other.
    static int directionOf(const QString& enteranceType);

    QString src;
    int enteranceTime = 0;
    QString enteranceType;
    int waitingTime = 0;
    QImage splashImg;
    int backgroundColor = 0;
    QString caption;
    int nextState = 0;
};
