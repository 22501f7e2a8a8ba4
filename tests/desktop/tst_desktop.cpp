// SPDX-License-Identifier: MIT
// The program's place in the desktop, where it needs no display: what the launcher's
// request to show the window asks for.
#include <QtTest>

#include "desktop/StartupShow.h"

Q_DECLARE_METATYPE(desktop::StartupShow)

class DesktopTest : public QObject {
    Q_OBJECT

private slots:
    void startupShow_data();
    void startupShow();
};

void DesktopTest::startupShow_data() {
    // clang-format off
    QTest::addColumn<bool>("given");  // STARTF_USESHOWWINDOW
    QTest::addColumn<unsigned>("command");
    QTest::addColumn<desktop::StartupShow>("shown");
    using S = desktop::StartupShow;
    QTest::newRow("SW_SHOWMAXIMIZED") << true << 3u << S::Maximized;
    QTest::newRow("SW_SHOWMINNOACTIVE") << true << 7u << S::MinimizedWithoutActivation;
    QTest::newRow("SW_SHOWNORMAL") << true << 1u << S::AtItsPlace;
    QTest::newRow("SW_SHOWDEFAULT") << true << 10u << S::AtItsPlace;
    QTest::newRow("SW_SHOWMINIMIZED is not asked for") << true << 2u << S::AtItsPlace;
    QTest::newRow("SW_MINIMIZE is not asked for") << true << 6u << S::AtItsPlace;
    QTest::newRow("SW_HIDE still shows") << true << 0u << S::AtItsPlace;
    QTest::newRow("command not given") << false << 3u << S::AtItsPlace;
    // clang-format on
}

void DesktopTest::startupShow() {
    QFETCH(bool, given);
    QFETCH(unsigned, command);
    QFETCH(desktop::StartupShow, shown);
    QCOMPARE(desktop::startupShowFromCommand(given, command), shown);
}

QTEST_APPLESS_MAIN(DesktopTest)
#include "tst_desktop.moc"
