#include "PageHostWindow.h"

#include "platform/DoubleClickGuard.h"
#include "platform/QuitGuard.h"
#include "platform/ResidentInput.h"
#include "platform/TapHold.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

namespace {

QList<QPointer<PageHostWindow>>& windows()
{
    static QList<QPointer<PageHostWindow>> all;
    return all;
}

std::function<void()>& quitAction()
{
    static std::function<void()> quit;
    return quit;
}

} // namespace

PageHostWindow::PageHostWindow(QSize screenSize, QWidget* parent)
    : QWidget(parent)
    , m_contentView(new QWidget(this))
{
    setWindowTitle(QStringLiteral("Brindle"));
    setLayoutDirection(Qt::RightToLeft);
    m_contentView->setObjectName(QStringLiteral("pageHostContent"));
    // A phone's screen does not change its size: the window keeps the device's
    // (QT_SCALE_FACTOR enlarges it as a whole on a dense display).
    setFixedSize(screenSize);
    m_contentView->setGeometry(rect());
    windows().append(this);
    // A double click on a button that opens another screen acts once: its
    // second click never reaches the screen that came. Nor does a later click
    // reach a page while a request the user waits on runs. The guard goes in
    // last, to hear every click first, the hold's among them. What the two
    // let through is the resident's input that the app answers (an alert
    // then is that answer): heard last of all.
    ResidentInput::install();
    TapHold::install();
    DoubleClickGuard::install();
}

PageHostWindow::~PageHostWindow()
{
    windows().removeAll(this);
}

PageHostWindow* PageHostWindow::current()
{
    QList<QPointer<PageHostWindow>>& all = windows();
    all.removeAll(nullptr);
    return all.isEmpty() ? nullptr : all.last().data();
}

void PageHostWindow::setQuitAction(std::function<void()> quit)
{
    quitAction() = std::move(quit);
}

void PageHostWindow::resizeEvent(QResizeEvent* event)
{
    m_contentView->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}

void PageHostWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Closing the window is the user's quit, whatever boxes are still around,
    // unless the quit would lose work: then the window stays until the work
    // is saved or the user lets it go.
    if (!event->isAccepted())
        return;
    const QPointer<PageHostWindow> self(this);
    if (!QuitGuard::mayQuit([self] {
            if (self)
                self->close();
        })) {
        event->ignore();
        return;
    }
    if (quitAction())
        quitAction()();
    else if (QCoreApplication::instance())
        QCoreApplication::quit();
}

// Beneath the views: the strip at the top where the phone drew its status bar.
void PageHostWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}
