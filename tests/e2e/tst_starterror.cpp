// SPDX-License-Identifier: MIT
// An error while the window is being created, on a real X server with a window manager: the
// platform's error box captioned with the application's title, then exit code 1 once the
// user has dismissed it. The error comes from outside the program: a preloaded library makes
// a Qt call that building the window makes throw.
#include <QtTest>

#include "XSession.h"

class StartErrorTest : public QObject {
    Q_OBJECT

private slots:
    void errorBoxThenExitCode1();
};

void StartErrorTest::errorBoxThenExitCode1() {
    XSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    session.setArtefactsDir(KLIKORA_E2E_ARTEFACTS);
    QProcessEnvironment failing;
    failing.insert("LD_PRELOAD", KLIKORA_FAILING_WINDOW);
    auto program = session.launch(KLIKORA_BINARY, {}, failing);

    // The box's caption is the title: the program file's name.
    const QString box = session.waitForWindow("klikora");
    QVERIFY2(!box.isEmpty(), "no error box");
    QTRY_VERIFY_WITH_TIMEOUT(
        session.probe({"labels"}).out.split('\n').contains("The window could not be built."),
        10000);
    session.screenshot("error-box");
    QVERIFY(session.run("xdotool", {"search", "--name", "^Klikora v1.0$"}).out.isEmpty());
    QCOMPARE(program->state(), QProcess::Running);  // until the user has read the box

    // Enter presses OK, the box's one button.
    session.run("xdotool", {"windowactivate", "--sync", box});
    session.keys({"Return"});
    QVERIFY(program->waitForFinished(15000));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 1);
}

QTEST_GUILESS_MAIN(StartErrorTest)
#include "tst_starterror.moc"
