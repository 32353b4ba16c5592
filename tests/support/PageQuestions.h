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

// Whether a table page's table fits its view beside the scroll bar, once
// loaded in the app font: nothing to scroll sideways, every cell whole in view
// and no cell's text wider than the cell.
inline const QString kTableFitsPageScript = QStringLiteral(
    "document.readyState == 'complete' && document.fonts.status == 'loaded' && !!document.getElementById('tb1')"
    " && document.documentElement.scrollWidth <= document.documentElement.clientWidth"
    " && Array.from(document.getElementById('tb1').getElementsByTagName('td')).every(function(cell) {"
    "  var r = cell.getBoundingClientRect();"
    "  return r.left >= 0 && r.right <= document.documentElement.clientWidth && cell.scrollWidth <= cell.clientWidth; })");
