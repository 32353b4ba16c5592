#include "platform/AlertView.h"

#include "platform/AlertViewDelegate.h"
#include "platform/AppColors.h"
#include "platform/KeyboardInSight.h"
#include "platform/PageHostWindow.h"
#include "platform/PersianFonts.h"
#include "platform/PlainTextButton.h"
#include "platform/UIScrollView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyleHints>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Every alert alive, so a receiver that goes away can be forgotten and tests
// can find what is on screen.
QList<AlertView*>& liveAlerts()
{
    static QList<AlertView*> alerts;
    return alerts;
}

constexpr int kAlertWidth = 284;
constexpr int kTitleSize = 17;
constexpr int kMessageSize = 15;
constexpr QMargins kBoxMargins(14, 14, 14, 12);
// Between the title and the message.
constexpr int kTextSpacing = 6;
// The box keeps this far from the top and the bottom of the window.
constexpr int kScreenMargin = 10;
// However little room the window leaves, a line and a half of message shows.
constexpr int kShortestTextView = 36;

QString boxStyle()
{
    return QStringLiteral(
        "#alertBox { background: %1; border-radius: 12px; border: 1px solid %2; }"
        "#alertBox QLabel { color: %3; background: transparent; }"
        "#alertBox QPushButton { background: %2; color: %4; border: none; border-radius: 6px;"
        " padding: 6px 10px; min-height: 22px; }"
        "#alertBox QPushButton:pressed { background: %5; color: %3; }")
        .arg(AppColors::panel().name(), AppColors::tint().name(), AppColors::text().name(), AppColors::tintText().name(),
             AppColors::selection().name());
}

// While alerts stand, the widget outside them that had the keyboard last:
// the one they came over, the one they took it from, or the field the
// resident typed on in meanwhile. It has the keyboard back when the last
// alert goes and nobody has it (a field that let it go at Return included),
// where it still stands in sight. Forgotten as the last alert goes.
QPointer<QWidget>& keyboardBeforeTheAlerts()
{
    static QPointer<QWidget> widget;
    return widget;
}

// The keyboard left an alert for nobody (covered by a box shown over it, or
// gone as the alert above it went): it is the alerts' still, and the
// message on top takes it once that takes keys. Cleared when the keyboard
// goes anywhere, and as the last alert goes.
bool& keyboardOwedToTheAlerts()
{
    static bool owed = false;
    return owed;
}

bool anAlertIsUp()
{
    return !AlertView::visibleAlerts().isEmpty();
}

// Notes where the keyboard was whenever it goes to an alert, whoever moves it
// (a click on a button gives the button the keyboard before any filter hears
// the press), and follows it to whatever widget outside the alerts the
// resident turns to while they stand. Once, as the first alert is made.
void watchTheKeyboardGoToTheAlerts()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
        if (!now)
            return;
        keyboardOwedToTheAlerts() = false;
        if (!AlertView::isInAlert(now))
            keyboardBeforeTheAlerts() = anAlertIsUp() ? now : nullptr;
        else if (old && !AlertView::isInAlert(old))
            keyboardBeforeTheAlerts() = old;
    });
}

// Whether the widget takes typed text (a line or text field, a web page's
// field): the resident types on in it while an alert of a moment of its own
// stands.
bool isAField(const QWidget* widget)
{
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

} // namespace

// A key the resident held down before the alert had the keyboard repeats at
// its button once it has: it was aimed elsewhere, and it presses nothing
// (Return and Escape act at each repeat). A key first pressed at a button is
// the alert's own, repeats and all.
class KeyHeldFromElsewhere : public QObject {
public:
    explicit KeyHeldFromElsewhere(QObject* parent) : QObject(parent) {}
    // What was pressed before is no longer down for the alert (it goes, or comes again).
    void forget() { m_pressedHere.clear(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (event->type() == QEvent::KeyRelease) {
            if (!key->isAutoRepeat())
                m_pressedHere.remove(key->key());
            return false;
        }
        if (!key->isAutoRepeat()) {
            m_pressedHere.insert(key->key());
            return false;
        }
        return !m_pressedHere.contains(key->key());
    }

private:
    QSet<int> m_pressedHere;
};

namespace {

QLabel* boxLabel(const QString& text, int pixelSize, bool bold, UIScrollView* textView)
{
    auto* label = new QLabel(text);
    textView->addSubview(label);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QFont font = PersianFonts::byekan(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setVisible(!text.isEmpty());
    return label;
}

} // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint)
    , m_box(new QWidget(this))
    , m_title(title)
    , m_delegate(delegate)
    , m_hasCancel(!cancelButtonTitle.isNull())
{
    liveAlerts().append(this);
    watchTheKeyboardGoToTheAlerts();
    // An alert left on screen never keeps the app alive after its window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setLayoutDirection(Qt::RightToLeft);

    m_box->setObjectName(QStringLiteral("alertBox"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setStyleSheet(boxStyle());
    m_box->setFixedWidth(kAlertWidth);
    m_layout = new QVBoxLayout(m_box);
    m_layout->setContentsMargins(kBoxMargins);
    m_textView = new UIScrollView(m_box);
    m_titleLabel = boxLabel(title, kTitleSize, true, m_textView);
    m_messageLabel = boxLabel(message, kMessageSize, false, m_textView);
    m_layout->addWidget(m_textView);

    auto* buttonRow = new QHBoxLayout;
    QStringList titles;
    if (m_hasCancel)
        titles << cancelButtonTitle;
    titles << otherButtonTitles;
    m_keyGuard = new KeyHeldFromElsewhere(this);
    for (int index = 0; index < titles.size(); ++index) {
        // A service's text is shown as written and makes no shortcut.
        auto* button = new PlainTextButton(titles[index], m_box);
        button->setFont(PersianFonts::byekan(kMessageSize));
        button->installEventFilter(m_keyGuard);
        connect(button, &QPushButton::clicked, this, [this, index] { tapped(index); });
        buttonRow->addWidget(button);
        m_buttons.append(button);
    }
    m_layout->addLayout(buttonRow);
}

AlertView::~AlertView()
{
    liveAlerts().removeAll(this);
    // Deleted while up, it goes as a dismissed alert does.
    leaveTheScreen();
}

QString AlertView::title() const
{
    return m_title;
}

QString AlertView::message() const
{
    return m_messageLabel->text();
}

QString AlertView::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons[index]->title() : QString();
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
    // A title that ends in blank lines keeps room for the accessory on the
    // phone; here the accessory has a place of its own, and the lines would
    // only leave a gap above it.
    QString shownTitle = m_title;
    while (view && shownTitle.endsWith(QLatin1Char('\n')))
        shownTitle.chop(1);
    m_titleLabel->setText(shownTitle);
    if (view) {
        view->setParent(m_box);
        // Between the texts and the buttons.
        m_layout->insertWidget(1, view, 0, Qt::AlignHCenter);
    }
    placeBox();
}

void AlertView::showAlert()
{
    QWidget* host = hostWindow();
    if (host) {
        // Inside the app's window: a child over everything that is there now.
        if (parentWidget() != host)
            setParent(host, Qt::Widget);
        setWindowModality(Qt::NonModal);
        setGeometry(host->rect());
    } else {
        setParent(nullptr, Qt::Dialog | Qt::FramelessWindowHint);
        setWindowModality(Qt::ApplicationModal);
    }
    placeBox();
    m_keyGuard->forget();
    show();
    raise();
    if (!isWindow()) {
        showTopmostBoxOnly(parentWidget());
        comeIntoSight();
    }
    if (m_takesInput)
        takeKeyboard(Qt::OtherFocusReason);
}

// As on the phone, one box is seen at a time: the last one shown. Those it
// covers stay up, neither drawn nor dimming the screen again, and come back
// as the boxes above them go.
AlertView* AlertView::showTopmostBoxOnly(QWidget* host)
{
    QList<AlertView*> up;
    for (QObject* child : host->children()) {
        auto* alert = qobject_cast<AlertView*>(child);
        if (alert && liveAlerts().contains(alert) && !alert->isHidden())
            up.append(alert);
    }
    for (AlertView* alert : up) {
        const bool covered = alert != up.last();
        // Hidden with the keyboard, its box would hand it along the window's
        // Tab chain to a widget of the screen beneath (a field, its text all
        // selected); it stays the alerts' (a message on top takes it once it
        // takes keys).
        if (QWidget* focus = QApplication::focusWidget(); covered && alert->m_box->isAncestorOf(focus)) {
            focus->clearFocus();
            keyboardOwedToTheAlerts() = true;
        }
        alert->m_box->setVisible(!covered);
        if (alert->m_covered != covered) {
            alert->m_covered = covered;
            alert->update();
            if (!covered)
                alert->comeIntoSight();
        }
    }
    return up.isEmpty() ? nullptr : up.last();
}

QWidget* AlertView::hostWindow()
{
    if (PageHostWindow* window = PageHostWindow::current())
        return window;
    if (QWidget* active = QApplication::activeWindow(); active && !qobject_cast<QDialog*>(active))
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QDialog*>(widget))
            return widget;
    }
    return nullptr;
}

int AlertView::layOutTexts()
{
    const int width = kAlertWidth - kBoxMargins.left() - kBoxMargins.right();
    int height = 0;
    for (QLabel* label : {m_titleLabel, m_messageLabel}) {
        if (label->isHidden())
            continue;
        if (height > 0)
            height += kTextSpacing;
        const int labelHeight = label->heightForWidth(width);
        label->setGeometry(0, height, width, labelHeight);
        height += labelHeight;
    }
    m_textView->setContentSize(QSizeF(width, height));
    return height;
}

int AlertView::tallestBox() const
{
    int room = height();
    if (isWindow()) {
        const QScreen* shown = screen();
        room = shown ? shown->availableGeometry().height() : 0;
    }
    return room - 2 * kScreenMargin;
}

// The box is as tall as its texts, accessory and buttons need; when that is
// more than the window holds, the texts give up the difference and scroll.
void AlertView::placeBox()
{
    const int textHeight = layOutTexts();
    m_textView->setFixedHeight(textHeight);
    m_layout->invalidate();
    const int needed = m_layout->sizeHint().height();
    const int tallest = tallestBox();
    if (tallest > 0 && needed > tallest) {
        m_textView->setFixedHeight(std::max(kShortestTextView, textHeight - (needed - tallest)));
        m_layout->invalidate();
    }
    m_box->resize(kAlertWidth, m_layout->sizeHint().height());
    m_layout->activate();
    if (isWindow()) {
        resize(m_box->size());
        m_box->move(0, 0);
        return;
    }
    m_box->move((width() - m_box->width()) / 2, (height() - m_box->height()) / 2);
}

void AlertView::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!isWindow())
        placeBox();
}

// The screen beneath the box is dimmed, as the phone dims it.
void AlertView::paintEvent(QPaintEvent*)
{
    if (isWindow() || m_covered)
        return;
    // Drawn: the user may see it from now on, however late the drawing came
    // after the showing (a busy machine), and the wait runs again from here.
    if (m_sightTimer && m_sightTimer->isActive() && !m_drawnInSight) {
        m_drawnInSight = true;
        m_sightTimer->start();
    }
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
}

void AlertView::reject()
{
    if (m_hasCancel && isVisible())
        tapped(0);
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool)
{
    finishDismiss(buttonIndex);
}

void AlertView::comeIntoSight()
{
    if (!m_unbidden || isWindow())
        return;
    // It stands over the widget the resident has the keyboard in.
    if (QWidget* focus = QApplication::focusWidget(); focus && !isInAlert(focus))
        keyboardBeforeTheAlerts() = focus;
    if (!m_sightTimer) {
        m_sightTimer = new QTimer(this);
        m_sightTimer->setSingleShot(true);
        connect(m_sightTimer, &QTimer::timeout, this, [this] { takeInput(true); });
    }
    takeInput(false);
    m_drawnInSight = false;
    m_sightTimer->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

// A widget transparent for the mouse is passed over, its children with it:
// the tap goes to whatever lies beneath, as if the alert were not there.
// Buttons that take no focus are passed over by Tab, and no key reaches them.
void AlertView::takeInput(bool take)
{
    m_takesInput = take;
    setAttribute(Qt::WA_TransparentForMouseEvents, !take);
    for (QPushButton* button : std::as_const(m_buttons))
        button->setFocusPolicy(take ? Qt::StrongFocus : Qt::NoFocus);
    if (!take) {
        QCoreApplication::instance()->removeEventFilter(this);
        // Shown again while up (a box over the work it stands for), it has
        // the keys again only once it has waited again.
        if (QWidget* focus = QApplication::focusWidget(); isAncestorOf(focus)) {
            focus->clearFocus();
            keyboardOwedToTheAlerts() = true;
        }
        return;
    }
    // Covered, it waits again once it is uncovered.
    if (m_covered)
        return;
    QWidget* focus = QApplication::focusWidget();
    // The keyboard was the alerts' already: the resident had turned to an
    // alert that this one covered or uncovered. A box takes it even so only
    // when the resident turns to it.
    if (!focus && keyboardOwedToTheAlerts() && !m_standsForWork) {
        takeKeyboard(Qt::OtherFocusReason);
        return;
    }
    // A widget under the dimmed screen that is no field (a picker wheel)
    // has it no more: no key reaches what the resident cannot see. It has
    // it back as the alerts go.
    if (focus && !isInAlert(focus) && !isAField(focus)) {
        keyboardBeforeTheAlerts() = focus;
        focus->clearFocus();
    }
    // The resident types on in their field, or to nobody, until they turn
    // to the alert: whatever they type, no key presses a button of it.
    QCoreApplication::instance()->installEventFilter(this);
}

void AlertView::takeKeyboard(Qt::FocusReason reason)
{
    QCoreApplication::instance()->removeEventFilter(this);
    if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus(reason);
}

// Going with the keyboard, an alert leaves it to the alert it uncovers, or
// to nobody while that one waits (a message takes it once it has waited, a
// box only when the resident turns to it), never to a widget of the screen
// hidden under the alerts: a second Return meant for the alert that went
// would press it. The last alert to go gives the keyboard back, when it had
// it or nobody has it, to the widget the alerts came over or took it from,
// where that still stands in sight, as the resident left it: a field's text
// is not selected, and the next key adds to it.
void AlertView::passKeyboardTo(AlertView* next, bool hadKeyboard)
{
    if (next) {
        if (!hadKeyboard)
            return;
        if (next->m_takesInput && !next->m_standsForWork)
            next->takeKeyboard(Qt::OtherFocusReason);
        else
            keyboardOwedToTheAlerts() = true;
        return;
    }
    keyboardOwedToTheAlerts() = false;
    const QPointer<QWidget> before = std::exchange(keyboardBeforeTheAlerts(), nullptr);
    if (hadKeyboard || !QApplication::focusWidget())
        KeyboardInSight::giveBack(before);
}

bool AlertView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    if (!event->spontaneous() || !watched->isWidgetType() || m_covered || !isVisible())
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    // A click anywhere on the alert, the dimmed screen included: the press
    // still goes on to what it reached (a button acts).
    if (type == QEvent::MouseButtonPress) {
        if (widget == this || isAncestorOf(widget))
            takeKeyboard(Qt::MouseFocusReason);
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    // Tab where the keyboard is: at the field, or, with nobody holding the
    // keyboard, at the window, which would pass it to a widget beneath.
    const QWidget* focus = QApplication::focusWidget();
    if ((key != Qt::Key_Tab && key != Qt::Key_Backtab) || widget != (focus ? focus : window()))
        return false;
    takeKeyboard(Qt::TabFocusReason);
    return true;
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

bool AlertView::isInAlert(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const AlertView*>(widget))
            return true;
    }
    return false;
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
    // Shown or still waiting for its window to be shown, it counts as up.
    const bool wasUp = !isHidden();
    leaveTheScreen();
    if (wasUp)
        emit dismissed(buttonIndex);
    if (m_deleteOnDismiss)
        deleteLater();
}

void AlertView::leaveTheScreen()
{
    const bool wasUp = !isHidden();
    QWidget* focus = QApplication::focusWidget();
    const bool hadKeyboard = wasUp && !isWindow() && isAncestorOf(focus);
    if (m_sightTimer)
        m_sightTimer->stop();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    m_keyGuard->forget();
    // Hidden with the keyboard, the alert would hand it along the window's
    // Tab chain: it is handed on below instead.
    if (hadKeyboard)
        focus->clearFocus();
    hide();
    if (!wasUp || isWindow())
        return;
    passKeyboardTo(showTopmostBoxOnly(parentWidget()), hadKeyboard);
}
