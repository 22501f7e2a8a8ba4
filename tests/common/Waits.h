// SPDX-License-Identifier: MIT
#pragma once

#include <QDeadlineTimer>
#include <QTest>

#include <functional>

// Waiting for a state with a deadline, for suites whose states take seconds to come (real
// programs on real servers). Qt's QTRY_ macros wait their whole timeout a second time before
// they report a failure; these wait once and then report what they last saw.
namespace waits {

// Polls until ready() holds, handling events meanwhile; false if it did not within ms.
inline bool until(int ms, const std::function<bool()>& ready) {
    const QDeadlineTimer deadline(ms);
    while (!ready()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(50);
    }
    return true;
}

}  // namespace waits

// The condition once it holds, or a failure as QVERIFY reports it after ms. Once it held, it
// is not asked again: a state seen is a state reached, and the condition may keep what it saw.
#define WAIT_VERIFY(condition, ms)                                  \
    do {                                                            \
        if (!waits::until((ms), [&] { return bool(condition); })) { \
            QVERIFY(condition);                                     \
        }                                                           \
    } while (false)

// The values once they compare equal, or a failure as QCOMPARE reports it after ms.
#define WAIT_COMPARE(actual, expected, ms)                                       \
    do {                                                                         \
        if (!waits::until((ms), [&] { return bool((actual) == (expected)); })) { \
            QCOMPARE(actual, expected);                                          \
        }                                                                        \
    } while (false)
