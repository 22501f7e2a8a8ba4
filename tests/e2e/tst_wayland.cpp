// SPDX-License-Identifier: MIT
// The real program in a Wayland session (a headless weston) that has an X server beside it
// (XWayland): it runs as an X11 client, so that it asks for its own place and its frame lies
// outside its size; a platform the user chooses still stands.
#include <QtTest>

#include "XSession.h"

class WaylandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void x11ClientInWaylandSession();
    void platformChosenByTheUserStands();

private:
    std::unique_ptr<XSession> session_;
};

void WaylandTest::initTestCase() {
    XSession::Options options;
    options.wayland = true;
    options.accessibility = false;
    session_ = std::make_unique<XSession>(options);
    QVERIFY2(session_->start(), qPrintable(session_->error()));
}

// On XWayland the window asks the window manager for its stored place and size, as an X11
// client does; weston itself decides where X11 windows go on its screen.
void WaylandTest::x11ClientInWaylandSession() {
    auto program = session_->launch(KLIKORA_BINARY, {});
    const QString window = session_->waitForWindow("Klikora v1.0");
    QVERIFY2(!window.isEmpty(), "no X11 window on XWayland");
    const QString hints = session_->run("xprop", {"-id", window, "WM_NORMAL_HINTS"}).out;
    QVERIFY2(hints.contains("user specified location: 192, 117"), qPrintable(hints));
    QVERIFY2(hints.contains("user specified size: 420 by 275"), qPrintable(hints));
    // weston offers no way to close an X11 window from outside (no _NET_CLOSE_WINDOW).
    program->terminate();
    QVERIFY(program->waitForFinished(10000));
}

// With QT_QPA_PLATFORM=wayland the program is a Wayland client: it names its window to the
// compositor, answers the compositor's configure and draws into the surface, and no X11
// window appears. Its Wayland traffic, which libwayland writes out on request, says so.
void WaylandTest::platformChosenByTheUserStands() {
    QProcess program;
    QProcessEnvironment environment = session_->environment();
    environment.insert("QT_QPA_PLATFORM", "wayland");
    environment.insert("WAYLAND_DEBUG", "client");
    program.setProcessEnvironment(environment);
    program.start(KLIKORA_BINARY, {});
    QVERIFY(program.waitForStarted());
    QByteArray traffic;
    const QRegularExpression drawnAfterConfigure(
        "set_title\\(\"Klikora v1\\.0\"\\).*xdg_surface@\\d+\\.configure\\(.*"
        "wl_surface@\\d+\\.attach\\(wl_buffer.*wl_surface@\\d+\\.commit\\(",
        QRegularExpression::DotMatchesEverythingOption);
    QDeadlineTimer deadline(20000);
    while (!drawnAfterConfigure.match(QString::fromUtf8(traffic)).hasMatch() &&
           !deadline.hasExpired() && program.state() == QProcess::Running) {
        program.waitForReadyRead(100);
        traffic += program.readAllStandardError();
    }
    QVERIFY2(drawnAfterConfigure.match(QString::fromUtf8(traffic)).hasMatch(),
             traffic.right(3000).constData());
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(session_->run("xdotool", {"search", "--name", "^Klikora v1.0$"}).out.isEmpty());
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(WaylandTest)
#include "tst_wayland.moc"
