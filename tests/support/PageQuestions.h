#pragma once
// A question to the page a web view holds: the script's answer, once it came
// through the loop (a question left unanswered fails the test).

#include "platform/WebView.h"
#include "Waits.h"

#include <QString>
#include <QTest>
#include <QVariant>

#include <gtest/gtest.h>

inline QVariant askPage(WebView* view, const QString& script, int timeoutMs = kComesWithinMs)
{
    QVariant answer;
    bool answered = false;
    view->runJavaScript(script, [&](const QVariant& result) {
        answer = result;
        answered = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, timeoutMs)) << script.toStdString();
    return answer;
}
