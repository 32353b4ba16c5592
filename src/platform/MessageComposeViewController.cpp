#include "platform/MessageComposeViewController.h"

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

constexpr int kComposerWidth = 300;

const QString kTitle = QStringLiteral("ارسال پیامک");
const QString kHint = QStringLiteral("این پیامک را با گوشی خود بفرستید:");
const QString kRecipientCaption = QStringLiteral("گیرنده: ");
const QString kSentTitle = QStringLiteral("ارسال شد");
const QString kCancelTitle = QStringLiteral("انصراف");

QLabel* wrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

MessageComposeViewControllerDelegate::~MessageComposeViewControllerDelegate()
{
    MessageComposeViewController::forgetDelegate(this);
}

MessageComposeViewController::MessageComposeViewController(QWidget* parent)
    : QDialog(parent, Qt::Dialog)
{
    liveComposers().append(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(kTitle);
    setLayoutDirection(Qt::RightToLeft);
    setFixedWidth(kComposerWidth);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wrappedLabel(kHint, this));
    m_recipientLabel = wrappedLabel(QString(), this);
    layout->addWidget(m_recipientLabel);
    m_bodyLabel = wrappedLabel(QString(), this);
    // The body is what the user types on the phone: shown as it is, never as markup.
    m_bodyLabel->setTextFormat(Qt::PlainText);
    m_recipientLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_bodyLabel);

    auto* buttons = new QHBoxLayout;
    m_sentButton = new QPushButton(kSentTitle, this);
    m_cancelButton = new QPushButton(kCancelTitle, this);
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
    if (presenter && !parentWidget())
        setParent(presenter->window(), windowFlags());
    setWindowModality(Qt::WindowModal);
    m_finished = false;
    show();
    raise();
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
