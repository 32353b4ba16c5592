// The start-up benchmark's floor: the least a Qt Widgets program does to put a
// window of the phone's size on the screen. No fonts of ours, no web engine, no
// data: what no launch of the app can go below. Like the app under its probe,
// it prints "first-paint-ms N" once its first frame is painted, and quits.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

class EmptyWindow : public QWidget {
public:
    explicit EmptyWindow(const QElapsedTimer& sinceStart)
        : m_sinceStart(sinceStart)
    {
        setFixedSize(320, 480);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_seen)
            return;
        m_seen = true;
        QTimer::singleShot(0, this, [this] {
            std::printf("first-paint-ms %.3f\n", double(m_sinceStart.nsecsElapsed()) / 1e6);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    }

private:
    const QElapsedTimer& m_sinceStart;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    EmptyWindow window(sinceStart);
    window.show();
    return app.exec();
}
