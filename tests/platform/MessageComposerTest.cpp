// The text-message composer: shown without waiting, one answer per showing,
// delivered to its receiver as the composer's result.
#include "platform/MessageComposeViewController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Receiver : public MessageComposeViewControllerDelegate {
public:
    void messageComposeViewControllerDidFinishWithResult(MessageComposeViewController* controller,
        MessageComposeResult result) override
    {
        results.append(result);
        controller->dismiss(false);
    }
    QList<MessageComposeResult> results;
};

MessageComposeViewController* showComposer(MessageComposeViewControllerDelegate* receiver)
{
    auto* composer = new MessageComposeViewController();
    composer->setBody(QStringLiteral("<b>عضویت</b>:iPhone"));
    composer->setRecipients({ QStringLiteral("3000") });
    composer->setMessageComposeDelegate(receiver);
    composer->presentOver(nullptr, true);
    return composer;
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(MessageComposerTest, EachWayOfAnsweringGivesOneResult)
{
    struct Case {
        const char* label;
        void (*answer)(MessageComposeViewController*);
        MessageComposeResult expected;
    };
    const Case cases[] = {
        { "sent", [](MessageComposeViewController* c) { QTest::mouseClick(c->sentButton(), Qt::LeftButton); },
            MessageComposeResult::Sent },
        { "cancel", [](MessageComposeViewController* c) { QTest::mouseClick(c->cancelButton(), Qt::LeftButton); },
            MessageComposeResult::Cancelled },
        { "escape", [](MessageComposeViewController* c) { QTest::keyClick(c, Qt::Key_Escape); },
            MessageComposeResult::Cancelled },
        { "two taps", [](MessageComposeViewController* c) {
             c->finishWithResult(MessageComposeResult::Sent);
             c->finishWithResult(MessageComposeResult::Cancelled);
         },
            MessageComposeResult::Sent },
    };
    for (const Case& c : cases) {
        Receiver receiver;
        MessageComposeViewController* composer = showComposer(&receiver);
        ASSERT_EQ(MessageComposeViewController::visibleComposers(), QList { composer }) << c.label;
        c.answer(composer);
        EXPECT_EQ(receiver.results, QList { c.expected }) << c.label;
        EXPECT_TRUE(MessageComposeViewController::visibleComposers().isEmpty()) << c.label;
        flushDeletes();
    }
}

TEST(MessageComposerTest, ShowsTheBodyAsPlainTextAndClosesItselfWithoutAReceiver)
{
    MessageComposeViewController* composer = showComposer(nullptr);
    EXPECT_EQ(composer->body(), QStringLiteral("<b>عضویت</b>:iPhone"));
    const auto labels = composer->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* label) {
        return label->text() == QStringLiteral("<b>عضویت</b>:iPhone") && label->textFormat() == Qt::PlainText;
    }));
    QTest::mouseClick(composer->sentButton(), Qt::LeftButton);
    EXPECT_TRUE(MessageComposeViewController::visibleComposers().isEmpty());
    flushDeletes();

    // A receiver that goes first is forgotten.
    auto receiver = std::make_unique<Receiver>();
    composer = showComposer(receiver.get());
    receiver.reset();
    EXPECT_EQ(composer->messageComposeDelegate(), nullptr);
    QTest::mouseClick(composer->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(MessageComposeViewController::visibleComposers().isEmpty());
    flushDeletes();
}
