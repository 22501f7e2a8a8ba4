// SPDX-License-Identifier: MIT
#include <QtTest>

#include "timetext/LocaleTimeSettings.h"

// Run by CTest under several LC_ALL values: the user's locale, as the program reads it at
// start, shapes the time text. KLIKORA_TEST_TIME is what 14:03:07 must read.
class SystemLocaleTest : public QObject {
    Q_OBJECT

private slots:
    void userLocaleShapesTheTime() {
        const QString expected = QString::fromUtf8(qgetenv("KLIKORA_TEST_TIME"));
        QVERIFY(!expected.isEmpty());
        const auto settings = timetext::readLocaleTimeSettings();
        QCOMPARE(QString::fromStdString(timetext::formatTimeOfDay(settings, {14, 3, 7})), expected);
        QCOMPARE(QString::fromStdString(timetext::formatTimeOfDay(settings, {0, 0, 0})),
                 QString::fromUtf8(qgetenv("KLIKORA_TEST_MIDNIGHT")));
    }
};

QTEST_APPLESS_MAIN(SystemLocaleTest)
#include "tst_systemlocale.moc"
