// The one top-level window of the app. Pages, headers, footers and dialogs are
// child widgets of its content view, placed by frames in points, the way the home
// screen and the engine pages lay themselves out. There is no navigation stack.
// Alerts, the SMS composer and other boxes are drawn inside it, over the
// content view. Like the phone's screen it keeps its size; closing it ends the
// app, once nothing that the quit would lose holds it back (QuitGuard).
#pragma once

#include <QWidget>

#include <functional>

class PageHostWindow : public QWidget {
    Q_OBJECT
public:
    explicit PageHostWindow(QSize screenSize, QWidget* parent = nullptr);
    ~PageHostWindow() override;

    // The view that pages are added to.
    QWidget* contentView() const { return m_contentView; }

    // The app's window that boxes are drawn in: the last one made that is still
    // alive (tests make one per launch); null when there is none.
    static PageHostWindow* current();
    // What closing the window does: QCoreApplication::quit unless set (tests
    // set their own, as quitting would end every later loop of the program).
    static void setQuitAction(std::function<void()> quit);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_contentView { nullptr };
};
