// Where a stream's pictures are drawn: a black view that fills the container
// it is placed in (and follows its size), showing the newest picture scaled
// to fit inside it, centred, its proportions kept.
#pragma once

#include <QImage>
#include <QWidget>

class VideoFrameView : public QWidget {
    Q_OBJECT
public:
    explicit VideoFrameView(QWidget* container);

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    void clear();

    // Where the picture lies within the view.
    QRect pictureRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
