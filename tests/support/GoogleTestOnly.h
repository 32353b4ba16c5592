// The test programs run on GoogleTest; Qt Test's check macros report to Qt
// Test's own log and only return from the test function, so a failed
// QVERIFY, QCOMPARE or QTRY_ check would let the test pass. They are poisoned
// here (this header is part of every test's precompiled header): a wait is
// written ASSERT_TRUE(QTest::qWaitFor(...)), a check with EXPECT_/ASSERT_.
#pragma once

#include <QTest>

#pragma GCC poison QVERIFY QVERIFY2 QCOMPARE QTRY_VERIFY QTRY_VERIFY2 QTRY_COMPARE
#pragma GCC poison QTRY_VERIFY_WITH_TIMEOUT QTRY_VERIFY2_WITH_TIMEOUT QTRY_COMPARE_WITH_TIMEOUT
