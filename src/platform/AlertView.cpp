#include "platform/AlertView.h"

#include <QApplication>

#include "platform/AlertViewDelegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every alert alive, so a receiver that goes away can be forgotten and tests
// can find what is on screen.
QList<AlertView*>& liveAlerts()
{
    static QList<AlertView*> alerts;
    return alerts;
}

constexpr int kAlertWidth = 284;

} // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_delegate(delegate)
{
    liveAlerts().append(this);
    setModal(true);
    // An alert left on screen never keeps the app alive after its window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setLayoutDirection(Qt::RightToLeft);
    setFixedWidth(kAlertWidth);

    m_layout = new QVBoxLayout(this);
    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_titleLabel->setVisible(!title.isEmpty());
    m_layout->addWidget(m_titleLabel);

    m_messageLabel = new QLabel(message, this);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setVisible(!message.isEmpty());
    m_layout->addWidget(m_messageLabel);

    auto* buttonRow = new QHBoxLayout;
    QStringList titles;
    if (!cancelButtonTitle.isNull())
        titles << cancelButtonTitle;
    titles << otherButtonTitles;
    for (int index = 0; index < titles.size(); ++index) {
        auto* button = new QPushButton(titles[index], this);
        connect(button, &QPushButton::clicked, this, [this, index] { tapped(index); });
        buttonRow->addWidget(button);
        m_buttons.append(button);
    }
    m_layout->addLayout(buttonRow);
}

AlertView::~AlertView()
{
    liveAlerts().removeAll(this);
}

QString AlertView::title() const
{
    return m_titleLabel->text();
}

QString AlertView::message() const
{
    return m_messageLabel->text();
}

QString AlertView::buttonTitleAtIndex(int index) const
{
    QPushButton* button = buttonAtIndex(index);
    return button ? button->text() : QString();
}

QPushButton* AlertView::buttonAtIndex(int index) const
{
    if (index < 0 || index >= m_buttons.size())
        return nullptr;
    return m_buttons[index];
}

void AlertView::setAccessoryView(QWidget* view)
{
    if (m_accessory == view)
        return;
    delete m_accessory;
    m_accessory = view;
    if (view)
        m_layout->insertWidget(2, view, 0, Qt::AlignHCenter);
}

void AlertView::showAlert()
{
    adjustSize();
    // Alerts stand over the app's window, as on the phone, also where no window
    // manager makes that window the active one.
    if (const QWidget* host = hostWindow())
        move(host->geometry().center() - rect().center());
    show();
    raise();
}

const QWidget* AlertView::hostWindow()
{
    if (const QWidget* active = QApplication::activeWindow(); active && !qobject_cast<const QDialog*>(active))
        return active;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<const QDialog*>(widget))
            return widget;
    }
    return nullptr;
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool)
{
    finishDismiss(buttonIndex);
}

QList<AlertView*> AlertView::visibleAlerts()
{
    QList<AlertView*> shown;
    for (AlertView* alert : liveAlerts()) {
        if (alert->isVisible())
            shown.append(alert);
    }
    return shown;
}

void AlertView::forgetDelegate(AlertViewDelegate* delegate)
{
    for (AlertView* alert : liveAlerts()) {
        if (alert->m_delegate == delegate)
            alert->m_delegate = nullptr;
    }
}

void AlertView::tapped(int buttonIndex)
{
    // The receiver may close or delete things; keep hold of ourselves.
    QPointer<AlertView> self(this);
    if (m_delegate)
        m_delegate->alertViewClickedButtonAtIndex(this, buttonIndex);
    if (self && m_onButton)
        m_onButton(buttonIndex);
    if (self)
        emit buttonClicked(buttonIndex);
    if (self)
        finishDismiss(buttonIndex);
}

void AlertView::finishDismiss(int buttonIndex)
{
    const bool wasVisible = isVisible();
    hide();
    if (wasVisible)
        emit dismissed(buttonIndex);
    if (m_deleteOnDismiss)
        deleteLater();
}
