#pragma once
// What the request sender and web command tests share: settings that show
// the progress box on the next loop pass, fresh boxes per test, the alerts on
// screen (other than the boxes), and a receiver that records its answers.

#include "engine/NorvikRequestSender.h"
#include "foundation/MobileSettings.h"
#include "foundation/ZeltoUtils.h"
#include "platform/AlertView.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingReceiver.h"
#include "support/ShownMessages.h"
#include "support/Waits.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

class WebTestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto settings = MobileSettings::init();
        settings->setShowProgressBar(1);
        settings->setProgramType(MobileSettings::PROGRAM_BRINDLE1);  // boxes show on the next loop pass
        MobileSettings::setInstance(std::move(settings));
        ZeltoUtils::resetForTesting();
        dismissAlerts();
        NorvikRequestSender::setDefaultTimeoutMs(60 * 1000);
        NorvikRequestSender::setImageFetchTimeoutMs(20 * 1000);
        NorvikRequestSender::setResponseSizeLimit(NorvikRequestSender::kDefaultResponseSizeLimit);
    }

    void TearDown() override
    {
        dismissAlerts();
        ZeltoUtils::resetForTesting();
        MobileSettings::resetInstance();
        NorvikRequestSender::setResponseSizeLimit(NorvikRequestSender::kDefaultResponseSizeLimit);
    }

    static void useWaitBoxOnly() { MobileSettings::getInstance().setShowProgressBar(0); }

    static bool isShown(AlertView* box) { return box && box->isVisible(); }
    static bool boxesShown() { return isShown(ZeltoUtils::waitBox()) || isShown(ZeltoUtils::progressBox()); }
    // Lets the boxes' show timer run; true when a box is on screen by then.
    static bool waitForBoxes(int timeoutMs = kComesWithinMs) { return QTest::qWaitFor([] { return boxesShown(); }, timeoutMs); }

    // "title|message|button" of every alert on screen except the boxes.
    static QStringList alertTexts()
    {
        QStringList texts;
        for (AlertView* alert : alerts())
            texts.append(alert->title() + u'|' + alert->message() + u'|' + alert->buttonTitleAtIndex(0));
        return texts;
    }

    static void dismissAlerts()
    {
        for (AlertView* alert : alerts())
            alert->dismissWithClickedButtonIndex(0, false);
    }

    static QByteArray pngBytes(int width = 3, int height = 2)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // An int32 count, then the units stored alternately one up, one down.
    static QByteArray scrambled(const QString& text, int declaredCount = -1)
    {
        QByteArray bytes;
        const qint32 count = declaredCount >= 0 ? declaredCount : qint32(text.size());
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((count >> shift) & 0xFF));
        for (qsizetype k = 0; k < text.size(); ++k) {
            const quint16 stored = quint16(text[k].unicode() + (k % 2 == 0 ? 1 : -1));
            bytes.append(char(stored & 0xFF));
            bytes.append(char(stored >> 8));
        }
        return bytes;
    }

private:
    static QList<AlertView*> alerts() { return messageAlerts(); }
};
