#include "platform/SearchBar.h"

#include "platform/PersianFonts.h"
#include "platform/SearchBarDelegate.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kMargin = 7;
constexpr int kCancelWidth = 64;

const char* const kFieldStyle =
    "QLineEdit { border: 1px solid #8a949c; border-radius: 14px; background: white; padding: 0 10px; }";

} // namespace

SearchBar::SearchBar(std::string_view kind, QWidget* parent)
    : UIView(kind, parent)
    , m_lineEdit(new QLineEdit(this))
    , m_cancelButton(new QPushButton(QStringLiteral("انصراف"), this))
{
    setBackgroundColor(m_tint);
    m_lineEdit->setStyleSheet(QLatin1String(kFieldStyle));
    m_lineEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    m_lineEdit->setFont(PersianFonts::byekan(16));
    m_lineEdit->setClearButtonEnabled(true);
    m_lineEdit->installEventFilter(this);
    m_cancelButton->setFont(PersianFonts::byekan(15));
    m_cancelButton->setFlat(true);
    // A tap on it must not take the focus: that would end the editing first.
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_cancelButton->hide();
    setFocusProxy(m_lineEdit);
    connect(m_lineEdit, &QLineEdit::textEdited, this, [this] { beginEditing(); });
    connect(m_lineEdit, &QLineEdit::returnPressed, this, [this] {
        if (m_delegate)
            m_delegate->searchBarSearchButtonClicked(this);
    });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->searchBarCancelButtonClicked(this);
    });
    layoutParts();
}

QString SearchBar::text() const
{
    return m_lineEdit->text();
}

void SearchBar::setText(const QString& text)
{
    m_lineEdit->setText(text);
}

QString SearchBar::placeholder() const
{
    return m_lineEdit->placeholderText();
}

void SearchBar::setPlaceholder(const QString& placeholder)
{
    m_lineEdit->setPlaceholderText(placeholder);
}

QFont SearchBar::textFont() const
{
    return m_lineEdit->font();
}

void SearchBar::setTextFont(const QFont& font)
{
    m_lineEdit->setFont(font);
}

void SearchBar::setShowsCancelButton(bool shows)
{
    m_showsCancelButton = shows;
    m_cancelButton->setVisible(shows);
    layoutParts();
}

void SearchBar::setTintColor(const QColor& tint)
{
    m_tint = tint;
    setBackgroundColor(tint);
}

void SearchBar::becomeFirstResponder()
{
    m_lineEdit->setFocus(Qt::OtherFocusReason);
    beginEditing();
}

void SearchBar::resignFirstResponder()
{
    // The editing flag goes first: the focus-out that clearing causes must
    // not report the end a second time.
    const bool wasEditing = m_editing;
    m_editing = false;
    m_lineEdit->clearFocus();
    if (wasEditing && m_delegate)
        m_delegate->searchBarTextDidEndEditing(this);
}

void SearchBar::beginEditing()
{
    if (m_editing)
        return;
    m_editing = true;
    if (m_delegate)
        m_delegate->searchBarTextDidBeginEditing(this);
}

void SearchBar::endEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    if (m_delegate)
        m_delegate->searchBarTextDidEndEditing(this);
}

bool SearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit) {
        if (event->type() == QEvent::FocusIn) {
            beginEditing();
        } else if (event->type() == QEvent::FocusOut) {
            // Another window or a popup taking the focus leaves the keyboard up.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                endEditing();
        }
    }
    return UIView::eventFilter(watched, event);
}

void SearchBar::resizeEvent(QResizeEvent* event)
{
    UIView::resizeEvent(event);
    layoutParts();
}

void SearchBar::layoutParts()
{
    // Right to left: the field starts at the right edge, the cancel button ends the bar on the left.
    const int cancel = m_showsCancelButton ? kCancelWidth : 0;
    m_cancelButton->setGeometry(kMargin / 2, kMargin, kCancelWidth - kMargin, height() - 2 * kMargin);
    m_lineEdit->setGeometry(cancel + kMargin, kMargin, std::max(0, width() - cancel - 2 * kMargin), height() - 2 * kMargin);
}
