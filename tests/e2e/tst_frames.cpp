// SPDX-License-Identifier: MIT
// The window's frame as a user sees it from the moment it is shown, under the window managers
// users run on X11, at 96 and 144 pixels per inch: the first frame shown is the final one,
// where the window was designed, its top left at 192,117 and 420x275 outside, frame and caption
// included. Every frame from before the window is mapped until after its first paint is taken
// from the server's own reports.
#include <QtTest>

#include <algorithm>
#include <memory>
#include <utility>

#include "FrameWatcher.h"
#include "Waits.h"
#include "XSession.h"

class FramesTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void firstFrameIsFinal_data();
    void firstFrameIsFinal();

private:
    std::unique_ptr<QProcess> program_;
};

void FramesTest::cleanup() {
    if (program_ && program_->state() != QProcess::NotRunning) {
        program_->kill();
        program_->waitForFinished();
    }
}

void FramesTest::firstFrameIsFinal_data() {
    QTest::addColumn<QString>("windowManager");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("knownFailure");  // why it cannot hold there; empty: it holds

    // Where the window manager tells the window's frame only once it shows the window, the
    // program can take the frame off only afterwards: the window is first shown larger.
    const QString afterShown =
        QStringLiteral("%1 tells the frame only once it shows the window (%2)");
    const QList<std::pair<QString, QString>> managers{
        {"openbox", {}},
        {"xfwm4", {}},
        {"icewm", {}},
        {"fluxbox", afterShown.arg("fluxbox",
                                   "it offers _NET_REQUEST_FRAME_EXTENTS but "
                                   "answers it only for windows it shows")},
        {"kwin_x11", afterShown.arg("kwin_x11",
                                    "it does not offer _NET_REQUEST_FRAME_EXTENTS; "
                                    "it also shows its frame at 0,0 1x1 first")},
        {"mutter", {}}};
    for (const auto& [manager, knownFailure] : managers) {
        for (const int dpi : {96, 144}) {
            QTest::addRow("%s, %d dpi", qPrintable(manager), dpi) << manager << dpi << knownFailure;
        }
    }
}

void FramesTest::firstFrameIsFinal() {
    QFETCH(QString, windowManager);
    QFETCH(int, dpi);
    QFETCH(QString, knownFailure);
    const QRect designed(192, 117, 420, 275);

    XSession::Options options;
    options.windowManager = windowManager;
    options.dpi = dpi;
    XSession session(options);
    QVERIFY2(session.start(), qPrintable(session.error()));
    FrameWatcher watcher(session.display());
    QVERIFY2(watcher.start(), qPrintable(watcher.error()));

    program_ = session.launch(KLIKORA_BINARY, {});
    const QString window = session.waitForWindow("Klikora v1.0", 60000);
    QVERIFY(!window.isEmpty());
    // Up and painted, as a screen reader finds it; then until the server has reported the
    // window shown and painted, which on a busy machine may come after the program is ready.
    QVERIFY(session.waitForProgress(0, 60000));
    const auto shownAndPainted = [&] {
        const QList<FrameWatcher::Step> sofar = watcher.steps(window.toUInt());
        return std::any_of(sofar.cbegin(), sofar.cend(), [](const FrameWatcher::Step& step) {
            return step.visible && step.painted;
        });
    };
    waits::until(30000, shownAndPainted);
    watcher.stop();

    const QList<FrameWatcher::Step> steps = watcher.steps(window.toUInt());
    QStringList story;
    QStringList shownStory;
    QList<FrameWatcher::Step> shown;
    for (const FrameWatcher::Step& step : steps) {
        story << step.describe();
        if (step.visible) {
            shown << step;
            shownStory << step.describe();
        }
    }
    qInfo("%s at %d dpi:\n  %s", qPrintable(windowManager), dpi, qPrintable(story.join("\n  ")));
    QVERIFY2(!shown.isEmpty(), "the window was never shown");
    QVERIFY2(std::any_of(shown.cbegin(), shown.cend(),
                         [](const FrameWatcher::Step& step) { return step.painted; }),
             "the window was not painted while shown");

    // Every state shown: the designed frame, the client in it unchanged.
    const bool firstIsFinal =
        std::all_of(shown.cbegin(), shown.cend(), [&](const FrameWatcher::Step& step) {
            return step.frame == designed && step.client == shown.first().client;
        });
    if (!knownFailure.isEmpty()) {
        QEXPECT_FAIL("", qPrintable(knownFailure), Continue);
    }
    QVERIFY2(firstIsFinal, qPrintable("shown:\n  " + shownStory.join("\n  ")));
    QCOMPARE(session.frameGeometry(window), designed);
    QVERIFY(session.closeWindow(window, *program_));
}

QTEST_GUILESS_MAIN(FramesTest)
#include "tst_frames.moc"
