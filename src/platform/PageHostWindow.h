// The one top-level window of the app. Pages, headers, footers and dialogs are
// child widgets of its content view, placed by frames in points, the way the home
// screen and the engine pages lay themselves out. There is no navigation stack.
#pragma once

#include <QWidget>

class PageHostWindow : public QWidget {
    Q_OBJECT
public:
    explicit PageHostWindow(QSize screenSize, QWidget* parent = nullptr);

    // The view that pages are added to.
    QWidget* contentView() const { return m_contentView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_contentView { nullptr };
};
