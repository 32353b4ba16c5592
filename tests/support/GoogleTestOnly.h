// The test programs run on GoogleTest; Qt Test's check macros report to Qt
// Test's own log and only return from the test function, so a failed
// QVERIFY, QCOMPARE or QTRY_ check would let the test pass. They are poisoned
// here (this header is part of every test's precompiled header): a wait is
// written ASSERT_TRUE(QTest::qWaitFor(...)), a check with EXPECT_/ASSERT_.
#pragma once

#include <QTest>

#pragma GCC poison QVERIFY QVERIFY2 QVERIFY_THROWS_EXCEPTION QVERIFY_THROWS_NO_EXCEPTION QVERIFY_EXCEPTION_THROWN
#pragma GCC poison QCOMPARE QCOMPARE_EQ QCOMPARE_NE QCOMPARE_LT QCOMPARE_LE QCOMPARE_GT QCOMPARE_GE
#pragma GCC poison QTRY_VERIFY QTRY_VERIFY2 QTRY_VERIFY_WITH_TIMEOUT QTRY_VERIFY2_WITH_TIMEOUT
#pragma GCC poison QTRY_COMPARE QTRY_COMPARE_WITH_TIMEOUT QTRY_COMPARE_EQ QTRY_COMPARE_NE QTRY_COMPARE_LT
#pragma GCC poison QTRY_COMPARE_LE QTRY_COMPARE_GT QTRY_COMPARE_GE QTRY_COMPARE_EQ_WITH_TIMEOUT
#pragma GCC poison QTRY_COMPARE_NE_WITH_TIMEOUT QTRY_COMPARE_LT_WITH_TIMEOUT QTRY_COMPARE_LE_WITH_TIMEOUT
#pragma GCC poison QTRY_COMPARE_GT_WITH_TIMEOUT QTRY_COMPARE_GE_WITH_TIMEOUT
