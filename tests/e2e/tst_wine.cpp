// SPDX-License-Identifier: MIT
// The Windows build, klikora.exe, as Windows users get it, played under Wine on a real X
// server with a window manager, driven only from outside with X input and seen through
// screenshots. What it should show comes from the test's own model of the game and from the
// clock the test gives the program (libfaketime, read from a file on every call).
//
// The result line is read by its pixels: a reference program built with the same window
// shows the line the test expects in the same status bar, and the two must match exactly.
// A wrong time or a wrong word changes pixels; the test also checks that a line one second
// off does not match.
//
// Wine draws the Windows frame and caption itself here (its X11 driver's Decorated=N), so
// that the window's outer size on the screen is the Windows one, not the window manager's.
#include <QtTest>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include "RoundModel.h"
#include "Screenshots.h"
#include "XSession.h"

namespace {

constexpr char kCaption[] = "Klikora v1.0";
constexpr char kReferenceCaption[] = "Klikora reference";
const QSize kTargetSize(75, 25);
const QRect kDesignedFrame(192, 117, 420, 275);
// How long a Windows program may take to show its window on a busy machine.
constexpr int kStartMs = 60000;

// The two clock readings of a round, and what the program should write for them.
constexpr char kStartClock[] = "2024-03-01 09:03:07";
constexpr char kEndClock[] = "2024-03-01 21:04:05";
constexpr char kStartTime24[] = "09:03:07";
constexpr char kEndTime24[] = "21:04:05";
constexpr char kStartTime12[] = "9:03:07 AM";
constexpr char kEndTime12[] = "9:04:05 PM";

QString windowsPath(const QString& unixPath) {
    return "Z:" + QDir::toNativeSeparators(unixPath).replace('/', '\\');
}

// The session without the accessibility bus: Qt for Windows does not join it.
XSession::Options sessionOptions() {
    XSession::Options options;
    options.accessibility = false;
    return options;
}

}  // namespace

class WineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void windowsPlatformSuite();
    void windowAtItsPlace();
    void roundByPointer24Hour();
    void roundByKeyboard12Hour();
    void startedMaximised();
    void startedWithShowCommand_data();
    void startedWithShowCommand();
    void startFailureInABox();

private:
    struct Reference {
        QImage statusBar;
        QImage startButton;
        QRect statusRect;  // on the screen
        QRect startRect;   // the start button, on the screen
    };

    QProcessEnvironment wineEnvironment(const QString& language, bool ownClock) const;
    std::unique_ptr<QProcess> startWine(const QStringList& arguments, const QString& language,
                                        bool ownClock = false);
    XSession::Result runWine(const QStringList& arguments, int timeoutMs = 60000);
    bool setClock(const char* time);
    void wineserver(const QStringList& arguments);
    void startServer(bool endingAll);
    Reference reference(const QString& line, const QString& language);
    QString startKlikora(const QString& language, const Reference& ready);
    QImage shotOf(const QRect& area, const QString& step);
    bool waitForImage(const QRect& area, const QImage& expected, const QString& step,
                      double fraction = 1.0);
    QPoint revealTarget(const std::function<void()>& pressStart, const QRect& startRect);

    QString xprop(const QString& window, const QString& property) const {
        return session_.run("xprop", {"-id", window, property}).out;
    }

    XSession session_{sessionOptions()};
    QTemporaryDir work_;
    QString prefix_;
    QString clockFile_;
    QString build_;
    std::unique_ptr<QProcess> program_;
};

QProcessEnvironment WineTest::wineEnvironment(const QString& language, bool ownClock) const {
    QProcessEnvironment environment = session_.environment();
    environment.insert("WINEPREFIX", prefix_);
    environment.insert("WINEDEBUG", "-all");
    // No .NET or HTML engine: Wine would offer to download them.
    environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
    environment.insert("TZ", "UTC");
    environment.insert("LANG", language);
    environment.insert("LC_ALL", language);
    if (ownClock) {
        // Only the program's clock: file times stay true, or Wine would rebuild its prefix.
        environment.insert("LD_PRELOAD", KLIKORA_FAKETIME_LIBRARY);
        environment.insert("FAKETIME_TIMESTAMP_FILE", clockFile_);
        environment.insert("FAKETIME_NO_CACHE", "1");
        environment.insert("FAKETIME_DONT_FAKE_MONOTONIC", "1");
        environment.insert("NO_FAKE_STAT", "1");
    }
    return environment;
}

std::unique_ptr<QProcess> WineTest::startWine(const QStringList& arguments, const QString& language,
                                              bool ownClock) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(wineEnvironment(language, ownClock));
    process->start("wine", arguments);
    process->waitForStarted(20000);
    return process;
}

XSession::Result WineTest::runWine(const QStringList& arguments, int timeoutMs) {
    const auto process = startWine(arguments, "en_US.UTF-8");
    XSession::Result result;
    if (process->waitForFinished(timeoutMs) && process->exitStatus() == QProcess::NormalExit) {
        result.exitCode = process->exitCode();
    } else {
        process->kill();
        process->waitForFinished();
    }
    result.out = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
    result.err = QString::fromUtf8(process->readAllStandardError()).trimmed();
    return result;
}

bool WineTest::setClock(const char* time) {
    QFile file(clockFile_);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(time) > 0 &&
           file.write("\n") > 0;
}

void WineTest::initTestCase() {
    QVERIFY(work_.isValid());
    build_ = QStringLiteral(KLIKORA_WINDOWS_BUILD);
    QVERIFY2(QFile::exists(build_ + "/src/klikora.exe"), qPrintable(build_ + ": no klikora.exe"));
    const QString artefacts = QStringLiteral(KLIKORA_E2E_ARTEFACTS);
    QDir(artefacts).removeRecursively();
    session_.setArtefactsDir(artefacts);
    QVERIFY2(session_.start(), qPrintable(session_.error()));

    prefix_ = work_.path() + "/prefix";
    clockFile_ = work_.path() + "/clock";
    QVERIFY(setClock(kStartClock));
    startServer(false);
    const XSession::Result boot = runWine({"wineboot", "--init"}, 180000);
    QVERIFY2(boot.exitCode == 0, qPrintable(boot.describe()));
    const XSession::Result decorated = runWine(
        {"reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Decorated", "/d", "N", "/f"});
    QVERIFY2(decorated.exitCode == 0, qPrintable(decorated.describe()));
    // Wine draws the caption buttons in Marlett and the system's own text (the status bar, the
    // message boxes) in Tahoma, fonts of its own that Debian installs (fonts-wine) where this
    // Wine does not look; Windows keeps them in its Fonts folder, and so does this prefix.
    for (const QString font : {"marlett.ttf", "tahoma.ttf", "tahomabd.ttf"}) {
        const QString source = "/usr/share/wine/fonts/" + font;
        QVERIFY2(QFile::copy(source, prefix_ + "/drive_c/windows/Fonts/" + font),
                 qPrintable(source + " could not be copied into the prefix"));
    }
}

void WineTest::cleanupTestCase() { wineserver({"-k"}); }

void WineTest::wineserver(const QStringList& arguments) {
    QProcess server;
    server.setProcessEnvironment(wineEnvironment("en_US.UTF-8", false));
    server.start("wineserver", arguments);
    server.waitForFinished(20000);
}

// A server of its own that outlives each program and runs on the true clock.
void WineTest::startServer(bool endingAll) {
    if (endingAll) {
        wineserver({"-k"});
        wineserver({"-w"});
    }
    wineserver({"-p"});
}

void WineTest::cleanup() {
    const bool running = program_ && program_->state() != QProcess::NotRunning;
    if (running) {
        program_->kill();
        program_->waitForFinished();
    }
    program_.reset();
    // A program that a launcher started outlives it: after a failure, end all and start a
    // fresh server, so that no window is left for the next test to find.
    if (running || !session_.run("xdotool", {"search", "--name", "^Klikora"}).out.isEmpty()) {
        startServer(true);
    }
}

QImage WineTest::shotOf(const QRect& area, const QString& step) {
    return session_.screenshot(step).copy(area);
}

bool WineTest::waitForImage(const QRect& area, const QImage& expected, const QString& step,
                            double fraction) {
    const QDeadlineTimer deadline(20000);
    do {
        const QImage seen = shotOf(area, step);
        if (fraction >= 1.0 ? seen == expected
                            : screenshots::sameFraction(seen, expected) > fraction) {
            return true;
        }
        QTest::qWait(100);
    } while (!deadline.hasExpired());
    return false;
}

// The reference program shows `line` in the status bar of the same window; its status bar
// and start button as it draws them, and where they are.
WineTest::Reference WineTest::reference(const QString& line, const QString& language) {
    Reference result;
    auto process =
        startWine({windowsPath(build_ + "/tests/windows/statusbar_reference.exe"), line}, language);
    const QDeadlineTimer deadline(kStartMs);
    while (!process->canReadLine() && process->state() == QProcess::Running &&
           !deadline.hasExpired()) {
        process->waitForReadyRead(100);
    }
    const QString placement = QString::fromUtf8(process->readLine());
    const QStringList boxes = placement.split(';');
    if (boxes.size() != 2) {
        qWarning("reference printed: %s", qPrintable(placement));
        return result;
    }
    const QString window = session_.waitForWindow(kReferenceCaption, kStartMs);
    if (window.isEmpty() || session_.frameGeometry(window) != kDesignedFrame) {
        qWarning("reference window missing or not at its place");
        return result;
    }
    const QRect status = XSession::box(boxes[0]);
    const QRect start = XSession::box(boxes[1]);
    // Painted once two screenshots a moment apart agree.
    QImage previous;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const QImage shot = session_.screenshot("reference");
        const QImage bar = shot.copy(status);
        if (!previous.isNull() && bar == previous) {
            result = {bar, shot.copy(start), status, start};
            break;
        }
        previous = bar;
        QTest::qWait(150);
    }
    if (!session_.closeWindow(window, *process)) {
        qWarning("the reference did not end cleanly");
        return {};
    }
    return result;
}

// Starts klikora.exe on the test's clock; its window, once it is painted as the reference's.
QString WineTest::startKlikora(const QString& language, const Reference& ready) {
    program_ = startWine({windowsPath(build_ + "/src/klikora.exe")}, language, true);
    const QString window = session_.waitForWindow(kCaption, kStartMs);
    if (window.isEmpty() || !waitForImage(ready.startRect, ready.startButton, "painted")) {
        return {};
    }
    return window;
}

// Presses the start button; the trainer page's origin on the screen, from where the target
// appeared (its designed place is 160,144 on the page).
QPoint WineTest::revealTarget(const std::function<void()>& pressStart, const QRect& startRect) {
    const QImage before = session_.screenshot("before-start");
    pressStart();
    QRect appeared;
    for (int attempt = 0; attempt < 40 && appeared.size() != kTargetSize; ++attempt) {
        QTest::qWait(100);
        const QImage after = session_.screenshot("target-shown");
        // The start button takes the focus too; only the target appears below it.
        appeared =
            screenshots::changedRegion(before, after,
                                       QRect(QPoint(kDesignedFrame.left(), startRect.bottom() + 8),
                                             kDesignedFrame.bottomRight()));
    }
    if (appeared.size() != kTargetSize) {
        return {};
    }
    return appeared.topLeft() - model::Round::kDesignedPlace;
}

// Windows' own API under Wine: the locale reader with the user's overrides, the settings
// change, the window rectangle (tests/windows/tst_windowsplatform.cpp).
void WineTest::windowsPlatformSuite() {
    const QString report = work_.path() + "/platform.txt";
    const XSession::Result result =
        runWine({windowsPath(build_ + "/tests/windows/tst_windowsplatform.exe"), "-o",
                 windowsPath(report) + ",txt"},
                120000);
    QFile file(report);
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "";
    QVERIFY2(result.exitCode == 0, qPrintable(result.describe() + "\n" + text));
    QVERIFY2(text.contains("0 failed"), qPrintable(text));
}

// The window opens at its place with its outer size, frame and caption included, with the
// program's icon, and a close through the window manager ends the program with exit code 0.
void WineTest::windowAtItsPlace() {
    program_ = startWine({windowsPath(build_ + "/src/klikora.exe")}, "en_US.UTF-8");
    const QString window = session_.waitForWindow(kCaption, kStartMs);
    QVERIFY(!window.isEmpty());
    QCOMPARE(session_.frameGeometry(window), kDesignedFrame);

    // The icon as the window manager gets it: width, height, then ARGB pixels, largest first.
    QStringList icon;
    QTRY_VERIFY_WITH_TIMEOUT(
        (icon = session_.run("xprop", {"-id", window, "-notype", "32c", "_NET_WM_ICON"})
                    .out.section('=', 1)
                    .split(','))
                .size() >= 2 + 32 * 32,
        10000);
    QCOMPARE(icon[0].trimmed().toInt(), 32);
    QCOMPARE(icon[1].trimmed().toInt(), 32);
    const QImage source = QImage(KLIKORA_ICON_SOURCE).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(source.size(), QSize(32, 32));
    for (int i = 0; i < 32 * 32; ++i) {
        const QRgb pixel = source.pixel(i % 32, i / 32);
        QCOMPARE(icon[2 + i].trimmed().toUInt(), qAlpha(pixel) == 0 ? 0u : pixel);
    }
    session_.screenshot("at-its-place");
    QVERIFY(session_.closeWindow(window, *program_));
}

// A whole round with the pointer in a 24-hour locale: the target at the places the rules
// predict, each seen on the screen, then the result line.
void WineTest::roundByPointer24Hour() {
    const QString language = "ru_RU.UTF-8";
    model::Round round;
    round.start();
    const QString expected = QStringLiteral("Your Time is:%1.....%2").arg(kStartTime24, kEndTime24);

    const Reference wanted = reference(expected, language);
    QVERIFY(!wanted.statusBar.isNull());
    // One second off shows: the read tells a wrong time from the right one.
    const Reference oneSecondOff =
        reference(QStringLiteral("Your Time is:%1.....21:04:06").arg(kStartTime24), language);
    QVERIFY(!oneSecondOff.statusBar.isNull());
    QVERIFY(oneSecondOff.statusBar != wanted.statusBar);

    QVERIFY(setClock(kStartClock));
    const QString window = startKlikora(language, wanted);
    QVERIFY(!window.isEmpty());
    QCOMPARE(session_.frameGeometry(window), kDesignedFrame);
    const QPoint startCentre = wanted.startRect.center();
    const QPoint origin = revealTarget([&] { session_.click(startCentre); }, wanted.startRect);
    QVERIFY2(!origin.isNull(), "the target did not appear at its designed place");
    const QImage target =
        session_.screenshot("target").copy(QRect(origin + round.place(), kTargetSize));

    for (int click = 1; click <= 11; ++click) {
        if (click == 11) {
            QVERIFY(setClock(kEndClock));
        }
        session_.click(origin + round.place() +
                       QPoint(kTargetSize.width() / 2, kTargetSize.height() / 2));
        round.targetClick(click - 1, click == 11 ? kEndTime24 : kStartTime24);
        QVERIFY2(waitForImage(QRect(origin + round.place(), kTargetSize), target,
                              QStringLiteral("click-%1").arg(click), 0.8),
                 qPrintable(QStringLiteral("target not seen at %1,%2 after click %3")
                                .arg(round.place().x())
                                .arg(round.place().y())
                                .arg(click)));
    }
    QCOMPARE(round.status(), expected);
    QVERIFY2(waitForImage(wanted.statusRect, wanted.statusBar, "result"),
             "the status bar does not show the expected result line");
    QVERIFY(session_.closeWindow(window, *program_));
}

// The same round with the keyboard only, in a 12-hour locale: Tab, Space, Tab, then Enter
// and Space in turn.
void WineTest::roundByKeyboard12Hour() {
    const QString language = "en_US.UTF-8";
    model::Round round;
    round.start();
    const QString expected = QStringLiteral("Your Time is:%1.....%2").arg(kStartTime12, kEndTime12);
    const Reference wanted = reference(expected, language);
    QVERIFY(!wanted.statusBar.isNull());

    QVERIFY(setClock(kStartClock));
    const QString window = startKlikora(language, wanted);
    QVERIFY(!window.isEmpty());
    const QPoint origin = revealTarget([&] { session_.keys({"Tab", "space"}); }, wanted.startRect);
    QVERIFY2(!origin.isNull(), "the target did not appear at its designed place");
    const QImage target =
        session_.screenshot("target").copy(QRect(origin + round.place(), kTargetSize));
    session_.keys({"Tab"});

    for (int press = 1; press <= 11; ++press) {
        if (press == 11) {
            QVERIFY(setClock(kEndClock));
        }
        session_.keys({press % 2 == 1 ? "Return" : "space"});
        round.targetClick(press - 1, press == 11 ? kEndTime12 : kStartTime12);
        QVERIFY2(waitForImage(QRect(origin + round.place(), kTargetSize), target,
                              QStringLiteral("press-%1").arg(press), 0.8),
                 qPrintable(QStringLiteral("target not seen at %1,%2 after press %3")
                                .arg(round.place().x())
                                .arg(round.place().y())
                                .arg(press)));
    }
    QCOMPARE(round.status(), expected);
    QVERIFY2(waitForImage(wanted.statusRect, wanted.statusBar, "result"),
             "the status bar does not show the expected result line");
    QVERIFY(session_.closeWindow(window, *program_));
}

// Started with Wine's "start /max", which asks for SW_SHOWMAXIMIZED: the window fills the
// screen, and closing it still ends the program with exit code 0.
void WineTest::startedMaximised() {
    program_ = startWine({"start", "/wait", "/max", windowsPath(build_ + "/src/klikora.exe")},
                         "en_US.UTF-8");
    const QString window = session_.waitForWindow(kCaption, kStartMs);
    QVERIFY(!window.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(
        xprop(window, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_HORZ") &&
            xprop(window, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_VERT"),
        10000);
    QTRY_COMPARE_WITH_TIMEOUT(session_.frameGeometry(window), QRect(QPoint(0, 0), QSize(1024, 768)),
                              10000);
    session_.screenshot("maximised");
    QVERIFY(session_.closeWindow(window, *program_));
}

// Other show commands of a launcher: minimised without activation is honoured; a plain
// minimise request is not one the program answers, so it opens at its place.
void WineTest::startedWithShowCommand_data() {
    QTest::addColumn<int>("showCommand");
    QTest::addColumn<bool>("minimised");
    QTest::newRow("SW_SHOWMINNOACTIVE") << 7 << true;
    QTest::newRow("SW_SHOWMINIMIZED (Wine's start /min)") << 2 << false;
    QTest::newRow("SW_SHOWNORMAL") << 1 << false;
}

void WineTest::startedWithShowCommand() {
    QFETCH(int, showCommand);
    QFETCH(bool, minimised);
    program_ = startWine({windowsPath(build_ + "/tests/windows/launch_with_show.exe"),
                          QString::number(showCommand), windowsPath(build_ + "/src/klikora.exe")},
                         "en_US.UTF-8");
    // A minimised window is not visible: look for it by name alone.
    QString window;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(window =
              session_.run("xdotool", {"search", "--name", QStringLiteral("^%1$").arg(kCaption)})
                  .out.section('\n', 0, 0))
             .isEmpty(),
        kStartMs);
    const QString state = minimised ? "Iconic" : "Normal";
    QTRY_VERIFY_WITH_TIMEOUT(xprop(window, "WM_STATE").contains("window state: " + state), 10000);
    if (minimised) {
        QVERIFY(xprop(window, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"));
        session_.run("wmctrl", {"-i", "-a", window});
        QTRY_VERIFY_WITH_TIMEOUT(xprop(window, "WM_STATE").contains("window state: Normal"), 10000);
        // Restored, it has its outer size (the window manager chooses where).
        QTRY_COMPARE_WITH_TIMEOUT(session_.frameGeometry(window).size(), kDesignedFrame.size(),
                                  10000);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(session_.frameGeometry(window), kDesignedFrame, 10000);
    }
    session_.screenshot(QStringLiteral("show-%1").arg(showCommand));
    QVERIFY(session_.closeWindow(window, *program_));
}

// When the platform cannot start, the user gets the system's error box, one, captioned with
// the application's title from the program file's name ("KliKora.Game.exe": "Klikora");
// once it is closed the program ends with exit code 1.
void WineTest::startFailureInABox() {
    const QString renamed = work_.path() + "/KliKora.Game.exe";
    QVERIFY(QFile::exists(renamed) || QFile::copy(build_ + "/src/klikora.exe", renamed));
    // Wine hands no QT_ variable to Windows programs: cmd sets it inside.
    program_ =
        startWine({"cmd", "/c", "set QT_QPA_PLATFORM=nosuchplatform&& " + windowsPath(renamed)},
                  "en_US.UTF-8");
    const QString box = session_.waitForWindow("Klikora", kStartMs);
    QVERIFY(!box.isEmpty());
    QCOMPARE(session_.run("xdotool", {"getwindowname", box}).out, QString("Klikora"));
    session_.screenshot("start-failure");
    session_.run("xdotool", {"windowactivate", "--sync", box});
    session_.keys({"Return"});
    QVERIFY2(program_->waitForFinished(15000), "the program did not end after its box");
    QCOMPARE(program_->exitCode(), 1);
    QVERIFY(QString::fromUtf8(program_->readAllStandardError())
                .contains("klikora: cannot start: Could not find the Qt platform plugin "
                          "\"nosuchplatform\""));
}

QTEST_GUILESS_MAIN(WineTest)
#include "tst_wine.moc"
