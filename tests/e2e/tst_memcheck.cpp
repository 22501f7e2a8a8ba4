// SPDX-License-Identifier: MIT
// A whole round of the real program under valgrind's memcheck, on a private X server with a
// window manager, played by keyboard and read through the accessibility bus. Any memory error
// or definite leak that is not the toolkit's own (see valgrind.supp) fails it.
#include <QtTest>

#include <QFile>

#include "XSession.h"

namespace {

// Under valgrind every step is many times slower.
constexpr int kStepMs = 60000;

}  // namespace

class MemcheckTest : public QObject {
    Q_OBJECT

private slots:
    void roundUnderMemcheck();
};

void MemcheckTest::roundUnderMemcheck() {
    XSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    const QString log = QStringLiteral(KLIKORA_E2E_ARTEFACTS "/memcheck.log");
    QDir().mkpath(KLIKORA_E2E_ARTEFACTS);
    QFile::remove(log);
    auto program = session.launch(
        "valgrind", {"--tool=memcheck", "--leak-check=full", "--errors-for-leak-kinds=definite",
                     "--error-exitcode=99", "--suppressions=" KLIKORA_VALGRIND_SUPPRESSIONS,
                     "--num-callers=30", "--log-file=" + log, KLIKORA_BINARY});
    const QString window = session.waitForWindow("Klikora v1.0", 120000);
    QVERIFY2(!window.isEmpty(), "no window under valgrind");
    QVERIFY(session.waitForProgress(0, kStepMs));

    // Start, then eleven target clicks and one more, a page switch there and back.
    session.keys({"Tab", "space", "Tab"});
    for (int click = 1; click <= 12; ++click) {
        session.keys({"Return"});
        QVERIFY2(session.waitForProgress(click % 11, kStepMs),
                 qPrintable(QStringLiteral("no progress after click %1").arg(click)));
    }
    session.keys({"ctrl+Tab"});
    session.keys({"ctrl+Tab"});
    const QString status = session.probe({"status"}).out;
    QVERIFY2(status.startsWith("Your Time is:") && !status.endsWith("....."), qPrintable(status));

    const bool closed = session.closeWindow(window, *program, 120000);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromLocal8Bit(file.readAll());
    QVERIFY2(closed, qPrintable(QStringLiteral("memcheck exit code %1:\n%2")
                                    .arg(program->exitCode())
                                    .arg(report.right(6000))));
    QVERIFY(report.contains("ERROR SUMMARY: 0 errors"));
}

QTEST_GUILESS_MAIN(MemcheckTest)
#include "tst_memcheck.moc"
