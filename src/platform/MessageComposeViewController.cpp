#include "platform/MessageComposeViewController.h"

#include "platform/AppColors.h"
#include "platform/PageHostWindow.h"
#include "platform/PersianFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QList<MessageComposeViewController*>& liveComposers()
{
    static QList<MessageComposeViewController*> composers;
    return composers;
}

// The size of the sheet where it stands on its own, without a window to fill.
constexpr int kComposerWidth = 300;
constexpr int kComposerHeight = 320;
constexpr int kTextSize = 15;

const QString kTitle = QStringLiteral("ارسال پیامک");
const QString kHint = QStringLiteral("این پیامک را با گوشی خود بفرستید:");
const QString kRecipientCaption = QStringLiteral("گیرنده: ");
const QString kSentTitle = QStringLiteral("ارسال شد");
const QString kCancelTitle = QStringLiteral("انصراف");

QString sheetStyle()
{
    return QStringLiteral(
        "#composerSheet { background: %1; }"
        "#composerSheet QLabel { color: %3; background: transparent; }"
        "#composerSheet QLabel#composerTitle { background: %2; color: %4; padding: 8px; }"
        "#composerSheet QLabel#composerBody { background: %5; border-radius: 12px; padding: 10px; }"
        "#composerSheet QPushButton { background: %2; color: %4; border: none; border-radius: 6px;"
        " padding: 6px 10px; min-height: 24px; }")
        .arg(AppColors::panel().name(), AppColors::tint().name(), AppColors::text().name(),
             AppColors::tintText().name(), AppColors::selection().name());
}

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(PersianFonts::byekan(kTextSize));
    return label;
}

} // namespace

MessageComposeViewControllerDelegate::~MessageComposeViewControllerDelegate()
{
    MessageComposeViewController::forgetDelegate(this);
}

MessageComposeViewController::MessageComposeViewController(QWidget* parent)
    : QDialog(parent, Qt::Dialog)
    , m_sheet(new QWidget(this))
{
    liveComposers().append(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(kTitle);
    setLayoutDirection(Qt::RightToLeft);

    m_sheet->setObjectName(QStringLiteral("composerSheet"));
    m_sheet->setAttribute(Qt::WA_StyledBackground);
    m_sheet->setStyleSheet(sheetStyle());
    auto* layout = new QVBoxLayout(m_sheet);
    layout->setContentsMargins(0, 0, 0, 12);
    auto* title = wrappedLabel(kTitle, m_sheet);
    title->setObjectName(QStringLiteral("composerTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    title->setFont(titleFont);
    layout->addWidget(title);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(14, 6, 14, 6);
    body->addWidget(wrappedLabel(kHint, m_sheet));
    m_recipientLabel = wrappedLabel(QString(), m_sheet);
    body->addWidget(m_recipientLabel);
    m_bodyLabel = wrappedLabel(QString(), m_sheet);
    m_bodyLabel->setObjectName(QStringLiteral("composerBody"));
    // The body is what the user types on the phone: shown as it is, never as markup.
    m_bodyLabel->setTextFormat(Qt::PlainText);
    m_recipientLabel->setTextFormat(Qt::PlainText);
    body->addWidget(m_bodyLabel);
    layout->addLayout(body);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(14, 0, 14, 0);
    m_sentButton = new QPushButton(kSentTitle, m_sheet);
    m_cancelButton = new QPushButton(kCancelTitle, m_sheet);
    for (QPushButton* button : {m_sentButton, m_cancelButton})
        button->setFont(PersianFonts::byekan(kTextSize));
    connect(m_sentButton, &QPushButton::clicked, this, [this] { finishWithResult(MessageComposeResult::Sent); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { finishWithResult(MessageComposeResult::Cancelled); });
    buttons->addWidget(m_sentButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);
    refreshTexts();
}

MessageComposeViewController::~MessageComposeViewController()
{
    liveComposers().removeAll(this);
}

void MessageComposeViewController::setBody(const QString& body)
{
    m_body = body;
    refreshTexts();
}

void MessageComposeViewController::setRecipients(const QStringList& recipients)
{
    m_recipients = recipients;
    refreshTexts();
}

void MessageComposeViewController::refreshTexts()
{
    m_recipientLabel->setText(kRecipientCaption + m_recipients.join(QStringLiteral(", ")));
    m_bodyLabel->setText(m_body);
}

void MessageComposeViewController::presentOver(QWidget* presenter, bool)
{
    QWidget* host = presenter && presenter->window()->isVisible() ? presenter->window() : PageHostWindow::current();
    if (host && host->isVisible()) {
        // A sheet over the whole of the app's window.
        setParent(host, Qt::Widget);
        setWindowModality(Qt::NonModal);
        setGeometry(host->rect());
    } else {
        setParent(nullptr, Qt::Dialog);
        setWindowModality(Qt::ApplicationModal);
        resize(kComposerWidth, kComposerHeight);
    }
    placeSheet();
    m_finished = false;
    show();
    raise();
    m_sentButton->setFocus(Qt::OtherFocusReason);
}

void MessageComposeViewController::placeSheet()
{
    m_sheet->setGeometry(rect());
}

void MessageComposeViewController::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeSheet();
}

void MessageComposeViewController::dismiss(bool)
{
    hide();
    deleteLater();
}

void MessageComposeViewController::finishWithResult(MessageComposeResult result)
{
    // One answer per showing: a second tap while the dismissal is on its way counts for nothing.
    if (m_finished)
        return;
    m_finished = true;
    if (!m_delegate) {
        dismiss(true);
        return;
    }
    m_delegate->messageComposeViewControllerDidFinishWithResult(this, result);
}

QList<MessageComposeViewController*> MessageComposeViewController::visibleComposers()
{
    QList<MessageComposeViewController*> shown;
    for (auto* composer : liveComposers()) {
        if (composer->isVisible())
            shown.append(composer);
    }
    return shown;
}

void MessageComposeViewController::forgetDelegate(MessageComposeViewControllerDelegate* delegate)
{
    for (auto* composer : liveComposers()) {
        if (composer->m_delegate == delegate)
            composer->m_delegate = nullptr;
    }
}
