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
//
// Wine plays as a Windows system would have it: the host's fonts are hidden from it (a
// fontconfig configuration of its own that names no folder) and its prefix holds Wine's own
// Windows fonts in its Fonts folder. Debian's Wine 8 does not look in /usr/share/wine/fonts
// by itself: a fresh prefix with the host's fonts hidden has no font at all. One round also
// plays in a fresh prefix left as Wine makes it, with the host's fonts, as a Linux user runs
// `wine klikora.exe`.
#include <QtTest>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

#include "RoundModel.h"
#include "Screenshots.h"
#include "Waits.h"
#include "XSession.h"

namespace {

constexpr char kCaption[] = "Klikora v1.0";
// The application's title from the program file's name, klikora.exe.
constexpr char kApplicationTitle[] = "klikora";
constexpr char kReferenceCaption[] = "Klikora reference";
const QSize kTargetSize(75, 25);
const QRect kDesignedFrame(192, 117, 420, 275);
// The height of the digit 0 in the window font the layout was made for.
constexpr int kDesignTextHeight = 13;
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

// One line of tests/windows/shell_probe.exe: its first two fields by the names "kind" and
// "handle", then its "name=value" fields.
QMap<QString, QString> probeFields(const QString& line) {
    QMap<QString, QString> fields;
    const QStringList parts = line.split('\t');
    fields["kind"] = parts.value(0);
    fields["handle"] = parts.value(1);
    for (const QString& part : parts.mid(2)) {
        fields[part.section('=', 0, 0)] = part.section('=', 1);
    }
    return fields;
}

// The first of the probe's windows whose field has the value; empty if none has.
QMap<QString, QString> windowOf(const QList<QMap<QString, QString>>& windows, const QString& field,
                                const QString& value) {
    for (const auto& fields : windows) {
        if (fields.value(field) == value) {
            return fields;
        }
    }
    return {};
}

}  // namespace

class WineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void windowsPlatformSuite_data();
    void windowsPlatformSuite();
    void windowAtItsPlace();
    void round_data();
    void round();
    void layoutPerDpi_data();
    void layoutPerDpi();
    void startedMaximised();
    void startedWithShowCommand_data();
    void startedWithShowCommand();
    void startFailureInABox();
    void fileVersion_data();
    void fileVersion();
    void fileManifest();
    void switchingBackToTheProgram();
    void taskbarButton_data();
    void taskbarButton();

private:
    struct Reference {
        QImage statusBar;
        QImage startButton;
        QRect statusRect;  // on the screen
        QRect startRect;   // the start button, on the screen
    };

    enum class Fonts { WindowsLike, Host };

    QProcessEnvironment wineEnvironment(const QString& language, bool ownClock) const;
    bool usePrefix(Fonts fonts);
    bool setDpi(int dpi);
    QImage stableScreenshot(const QString& step, const QImage& before);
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

    QStringList shellProbe(const QStringList& arguments);
    QList<QMap<QString, QString>> windowsOf(const QString& image = "klikora.exe");
    QList<QMap<QString, QString>> taskbarButtons(const QString& image);
    QImage taskbarReference(const QString& text, QRect* button);
    void useShellDesktop(bool on);

    // Whether the program still runs, or how it ended and what it wrote: for failure messages.
    QString programState() const;
    // Why the program's window is not there: the program's state and every named window.
    QString noWindow() const {
        return QStringLiteral("no window named \"%1\" came; %2; windows: %3")
            .arg(kCaption, programState(), session_.namedWindows());
    }
    // The program's main window once it is shown; none, with a warning that says why.
    QString programWindow() const {
        const QString window = session_.waitForWindow(kCaption, kStartMs);
        if (window.isEmpty()) {
            qWarning("%s", qPrintable(noWindow()));
        }
        return window;
    }

    QString xprop(const QString& window, const QString& property) const {
        return session_.run("xprop", {"-id", window, property}).out;
    }

    XSession session_{sessionOptions()};
    QTemporaryDir work_;
    QString prefix_;
    Fonts fonts_ = Fonts::WindowsLike;
    bool hostPrefixReady_ = false;
    QString clockFile_;
    QString build_;
    std::unique_ptr<QProcess> program_;
    QStringList identity_;
    bool shellDesktop_ = false;
};

QProcessEnvironment WineTest::wineEnvironment(const QString& language, bool ownClock) const {
    QProcessEnvironment environment = session_.environment();
    if (fonts_ == Fonts::WindowsLike) {
        environment.insert("WINEPREFIX", prefix_);
        environment.insert("FONTCONFIG_FILE", work_.path() + "/no-fonts.conf");
    } else {
        environment.insert("WINEPREFIX", work_.path() + "/host-prefix");
    }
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

QString WineTest::programState() const {
    if (!program_) {
        return QStringLiteral("no program started");
    }
    const QString err = QString::fromUtf8(program_->readAllStandardError()).trimmed();
    const QString out = QString::fromUtf8(program_->readAllStandardOutput()).trimmed();
    const QString state = program_->state() != QProcess::NotRunning
                              ? QStringLiteral("still running")
                          : program_->exitStatus() == QProcess::CrashExit
                              ? QStringLiteral("crashed")
                              : QStringLiteral("ended with exit code %1").arg(program_->exitCode());
    return QStringLiteral("the program %1; stdout: %2; stderr: %3")
        .arg(state, out.isEmpty() ? "(none)" : out, err.isEmpty() ? "(none)" : err);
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
    QFile noFonts(work_.path() + "/no-fonts.conf");
    QVERIFY(noFonts.open(QIODevice::WriteOnly));
    noFonts.write(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
        "<fontconfig><cachedir>" +
        QFile::encodeName(work_.path()) + "/fontconfig</cachedir></fontconfig>\n");
    noFonts.close();
    QVERIFY(usePrefix(Fonts::WindowsLike));
}

// Makes the prefix with those fonts the one Wine runs in, booted once and set up, with a
// server of its own.
bool WineTest::usePrefix(Fonts fonts) {
    fonts_ = fonts;
    const bool ready = fonts == Fonts::WindowsLike ? QFile::exists(prefix_) : hostPrefixReady_;
    if (ready) {
        startServer(false);
        return true;
    }
    startServer(false);
    const XSession::Result boot = runWine({"wineboot", "--init"}, 180000);
    if (boot.exitCode != 0) {
        qWarning("wineboot: %s", qPrintable(boot.describe()));
        return false;
    }
    const XSession::Result decorated = runWine(
        {"reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Decorated", "/d", "N", "/f"});
    if (decorated.exitCode != 0) {
        qWarning("reg add: %s", qPrintable(decorated.describe()));
        return false;
    }
    if (fonts == Fonts::Host) {
        hostPrefixReady_ = true;
        return true;
    }
    // What a Windows has in its Fonts folder: Wine's own Windows fonts (fonts-wine), among
    // them Tahoma (the system's status and message font), Marlett (the caption buttons) and
    // the bitmap MS Sans Serif.
    const QDir wineFonts("/usr/share/wine/fonts");
    const QStringList files = wineFonts.entryList(QDir::Files);
    if (!files.contains("sserife.fon") || !files.contains("tahoma.ttf")) {
        qWarning("Wine's own fonts are missing from %s", qPrintable(wineFonts.path()));
        return false;
    }
    for (const QString& font : files) {
        if (!QFile::copy(wineFonts.filePath(font), prefix_ + "/drive_c/windows/Fonts/" + font)) {
            qWarning("%s could not be copied into the prefix", qPrintable(font));
            return false;
        }
    }
    // Wine reads its fonts when its server starts.
    startServer(true);
    return true;
}

void WineTest::cleanupTestCase() {
    wineserver({"-k"});
    if (hostPrefixReady_) {
        fonts_ = Fonts::Host;
        wineserver({"-k"});
    }
}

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
    bool running = program_ && program_->state() != QProcess::NotRunning;
    if (running) {
        program_->kill();
        program_->waitForFinished();
    }
    program_.reset();
    if (shellDesktop_) {
        useShellDesktop(false);
        running = true;
    }
    if (fonts_ != Fonts::WindowsLike) {
        wineserver({"-k"});
        wineserver({"-w"});
        fonts_ = Fonts::WindowsLike;
        return;
    }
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
    QImage shot;
    if (waits::until(kStartMs, [&] {
            const QImage bar = previous;
            shot = session_.screenshot("reference");
            previous = shot.copy(status);
            return !bar.isNull() && previous == bar;
        })) {
        result = {previous, shot.copy(start), status, start};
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
    const QString window = programWindow();
    if (window.isEmpty()) {
        return {};
    }
    if (!waitForImage(ready.startRect, ready.startButton, "painted")) {
        qWarning("the start button was never drawn as the reference draws it; %s",
                 qPrintable(programState()));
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
    const bool shown = waits::until(kStartMs, [&] {
        const QImage after = session_.screenshot("target-shown");
        // The start button takes the focus too; only the target appears below it.
        appeared =
            screenshots::changedRegion(before, after,
                                       QRect(QPoint(kDesignedFrame.left(), startRect.bottom() + 8),
                                             kDesignedFrame.bottomRight()));
        return appeared.size() == kTargetSize;
    });
    if (!shown) {
        return {};
    }
    return appeared.topLeft() - model::Round::kDesignedPlace;
}

// Windows' own API under Wine (tests/windows/tst_windowsplatform.cpp): the locale reader with the
// user's overrides, the settings change, the window rectangle, the texts as GDI draws them at
// each resolution, the system's fonts for each role (also where Wine has the host's fonts, and
// lacks its status and menu font), Qt's texts in two languages, the trackbar's keys and the
// taskbar's pictures. A failing function is reported by name, with what it said.
void WineTest::windowsPlatformSuite_data() {
    QTest::addColumn<bool>("hostFonts");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("functions");  // empty: all
    const QStringList texts{"windowFontAsGdiDrawsIt", "textsAsGdiDrawsThem"};
    QTest::newRow("Windows-like, 96 dpi, English") << false << 96 << "en_US.UTF-8" << QStringList();
    QTest::newRow("Windows-like, 96 dpi, Russian")
        << false << 96 << "ru_RU.UTF-8"
        << QStringList{"qtTextsInTheUserLanguage", "textsAsGdiDrawsThem", "systemFontForEachRole"};
    QTest::newRow("Windows-like, 192 dpi, Russian")
        << false << 192 << "ru_RU.UTF-8" << QStringList{"textsAsGdiDrawsThem"};
    QTest::newRow("Windows-like, 120 dpi") << false << 120 << "en_US.UTF-8" << texts;
    QTest::newRow("Windows-like, 144 dpi") << false << 144 << "en_US.UTF-8" << texts;
    QTest::newRow("Windows-like, 192 dpi") << false << 192 << "en_US.UTF-8" << texts;
    QTest::newRow("fresh prefix with the host's fonts")
        << true << 96 << "en_US.UTF-8" << QStringList{"systemFontForEachRole"};
}

void WineTest::windowsPlatformSuite() {
    QFETCH(bool, hostFonts);
    QFETCH(int, dpi);
    QFETCH(QString, language);
    QFETCH(QStringList, functions);
    QVERIFY(usePrefix(hostFonts ? Fonts::Host : Fonts::WindowsLike));
    if (dpi != 96) {
        QVERIFY(setDpi(dpi));
    }
    const auto restore = qScopeGuard([this, dpi] {
        if (dpi != 96) {
            setDpi(96);
        }
    });
    const QString report = work_.path() + "/platform.txt";
    QFile::remove(report);
    const auto process =
        startWine(QStringList{windowsPath(build_ + "/tests/windows/tst_windowsplatform.exe"), "-o",
                              windowsPath(report) + ",txt"} +
                      functions,
                  language);
    const bool ended = process->waitForFinished(300000);
    if (!ended) {
        process->kill();
        process->waitForFinished();
    }
    QFile file(report);
    const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : "";
    qInfo("%s", qPrintable(text));
    // Each failure with its function, its row and what it said.
    QStringList failures;
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith("FAIL!")) {
            failures << lines[i].trimmed();
            for (qsizetype j = i + 1; j < lines.size() && lines[j].startsWith("   "); ++j) {
                failures << lines[j];
            }
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QVERIFY2(ended && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
             qPrintable(QStringLiteral("the suite ended with exit code %1, its report:\n%2")
                            .arg(process->exitCode())
                            .arg(text.isEmpty() ? "(none)" : text)));
    QVERIFY2(text.contains(" 0 failed"), qPrintable(text));
}

// The window opens at its place with its outer size, frame and caption included, with the
// program's icon, and a close through the window manager ends the program with exit code 0.
void WineTest::windowAtItsPlace() {
    program_ = startWine({windowsPath(build_ + "/src/klikora.exe")}, "en_US.UTF-8");
    const QString window = programWindow();
    QVERIFY(!window.isEmpty());
    QCOMPARE(session_.frameGeometry(window), kDesignedFrame);

    // The icon as the window manager gets it: width, height, then ARGB pixels, largest first.
    QStringList icon;
    WAIT_VERIFY((icon = session_.run("xprop", {"-id", window, "-notype", "32c", "_NET_WM_ICON"})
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

// Whole rounds, one with the pointer in a 24-hour locale, one with the keyboard only in a
// 12-hour locale (Tab, Space, Tab, then Enter and Space in turn): the target at the places
// the rules predict, each seen on the screen, then the result line. The keyboard round then
// moves the scale with its keys and plays on from the value they left.
void WineTest::round_data() {
    QTest::addColumn<bool>("byPointer");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("startTime");
    QTest::addColumn<QString>("endTime");
    QTest::addColumn<bool>("hostFonts");
    QTest::newRow("pointer, 24-hour")
        << true << "ru_RU.UTF-8" << kStartTime24 << kEndTime24 << false;
    QTest::newRow("keyboard, 12-hour")
        << false << "en_US.UTF-8" << kStartTime12 << kEndTime12 << false;
    QTest::newRow("pointer, 12-hour, fresh prefix with the host's fonts")
        << true << "en_US.UTF-8" << kStartTime12 << kEndTime12 << true;
}

void WineTest::round() {
    QFETCH(bool, byPointer);
    QFETCH(QString, language);
    QFETCH(QString, startTime);
    QFETCH(QString, endTime);
    QFETCH(bool, hostFonts);
    QVERIFY(usePrefix(hostFonts ? Fonts::Host : Fonts::WindowsLike));
    model::Round round;
    round.start();
    const QString expected = QStringLiteral("Your Time is:%1.....%2").arg(startTime, endTime);

    const Reference wanted = reference(expected, language);
    QVERIFY(!wanted.statusBar.isNull());
    // One second off shows: the read tells a wrong time from the right one.
    const QString oneSecondLater = QString(endTime).replace(":05", ":06");
    const Reference oneSecondOff = reference(
        QStringLiteral("Your Time is:%1.....%2").arg(startTime, oneSecondLater), language);
    QVERIFY(!oneSecondOff.statusBar.isNull());
    QVERIFY(oneSecondOff.statusBar != wanted.statusBar);

    QVERIFY(setClock(kStartClock));
    const QString window = startKlikora(language, wanted);
    QVERIFY(!window.isEmpty());
    QCOMPARE(session_.frameGeometry(window), kDesignedFrame);
    const QPoint origin = revealTarget(
        [&] {
            if (byPointer) {
                session_.click(wanted.startRect.center());
            } else {
                session_.keys({"Tab", "space"});
            }
        },
        wanted.startRect);
    QVERIFY2(!origin.isNull(), "the target did not appear at its designed place");
    const QImage target =
        session_.screenshot("target").copy(QRect(origin + round.place(), kTargetSize));
    if (!byPointer) {
        session_.keys({"Tab"});
    }

    for (int step = 1; step <= 11; ++step) {
        if (step == 11) {
            QVERIFY(setClock(kEndClock));
        }
        if (byPointer) {
            session_.click(origin + round.place() +
                           QPoint(kTargetSize.width() / 2, kTargetSize.height() / 2));
        } else {
            session_.keys({step % 2 == 1 ? "Return" : "space"});
        }
        const QString time = step == 11 ? endTime : startTime;
        round.targetClick(step - 1, time);
        QVERIFY2(waitForImage(QRect(origin + round.place(), kTargetSize), target,
                              QStringLiteral("step-%1").arg(step), 0.8),
                 qPrintable(QStringLiteral("target not seen at %1,%2 after step %3")
                                .arg(round.place().x())
                                .arg(round.place().y())
                                .arg(step)));
    }
    QCOMPARE(round.status(), expected);
    QVERIFY2(waitForImage(wanted.statusRect, wanted.statusBar, "result"),
             "the status bar does not show the expected result line");

    if (!byPointer) {
        // The scale's keys, as Windows' trackbar has them; the target's next places tell the
        // value they left: it moves while the scale is below 10 and stays when it reports.
        const QList<QPair<QString, Qt::Key>> keys{{"End", Qt::Key_End},
                                                  {"Up", Qt::Key_Up},
                                                  {"Up", Qt::Key_Up},
                                                  {"Prior", Qt::Key_PageUp},
                                                  {"Down", Qt::Key_Down}};
        session_.keys({"Tab"});
        int value = round.progress();
        for (const auto& [name, key] : keys) {
            session_.keys({name});
            value = model::Scale::afterKey(value, key, model::KeyHabit::WindowsTrackbar);
        }
        round.setProgress(value);
        session_.keys({"shift+Tab"});
        for (int click = 1; click <= 11 - value; ++click) {
            session_.keys({"space"});
            round.targetClick(round.progress(), endTime);
            QVERIFY2(waitForImage(QRect(origin + round.place(), kTargetSize), target,
                                  QStringLiteral("after-keys-%1").arg(click), 0.8),
                     qPrintable(QStringLiteral("target not seen at %1,%2 after the keys left "
                                               "the scale at %3 and %4 clicks")
                                    .arg(round.place().x())
                                    .arg(round.place().y())
                                    .arg(value)
                                    .arg(click)));
        }
        QCOMPARE(round.progress(), 0);
    }
    QVERIFY(session_.closeWindow(window, *program_));
}

// The screen once two screenshots a moment apart agree, and differ from `before`; null if
// it did not settle in time.
QImage WineTest::stableScreenshot(const QString& step, const QImage& before) {
    const QDeadlineTimer deadline(20000);
    QImage previous;
    do {
        const QImage shot = session_.screenshot(step);
        if (shot == previous && shot != before) {
            return shot;
        }
        previous = shot;
        QTest::qWait(150);
    } while (!deadline.hasExpired());
    return {};
}

// Windows' resolution, as its display settings set it: Wine reads it when its server starts.
bool WineTest::setDpi(int dpi) {
    const XSession::Result set =
        runWine({"reg", "add", "HKEY_CURRENT_CONFIG\\Software\\Fonts", "/v", "LogPixels", "/t",
                 "REG_DWORD", "/d", QString::number(dpi), "/f"});
    startServer(true);
    return set.exitCode == 0;
}

// The window font, MS Sans Serif at 11 pixels times dpi / 96 in the Russian character set of
// the window's texts, as GDI measures the digit 0 in it with Wine's own fonts (CreateFont,
// GetTextExtentPoint32; tests/windows has no part in these figures, a plain GDI probe gave
// them: Wine maps that request to Tahoma): the layout is scaled by that height / 13, each edge
// rounded, and the window keeps its place and outer size.
void WineTest::layoutPerDpi_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("textHeight");
    QTest::newRow("96 dpi") << 96 << 13;
    QTest::newRow("120 dpi") << 120 << 17;
    QTest::newRow("144 dpi") << 144 << 21;
    QTest::newRow("192 dpi") << 192 << 27;
}

void WineTest::layoutPerDpi() {
    QFETCH(int, dpi);
    QFETCH(int, textHeight);
    // The start button as designed, 8,8 75x25 in its page, each edge scaled and rounded
    // (halves away from zero).
    const auto scaled = [textHeight](int edge) {
        return (2 * edge * textHeight + kDesignTextHeight) / (2 * kDesignTextHeight);
    };
    const QSize startButton(scaled(8 + 75) - scaled(8), scaled(8 + 25) - scaled(8));

    QVERIFY(setDpi(dpi));
    const auto restore = qScopeGuard([this] { setDpi(96); });
    // A held key must not repeat while the test looks at the pressed button.
    session_.run("xset", {"r", "off"});
    const auto repeatOn = qScopeGuard([this] { session_.run("xset", {"r", "on"}); });
    program_ = startWine({windowsPath(build_ + "/src/klikora.exe")}, "en_US.UTF-8");
    const QString window = programWindow();
    QVERIFY(!window.isEmpty());
    QCOMPARE(session_.frameGeometry(window), kDesignedFrame);

    // The start button takes the focus; held down, it is drawn sunken, all four edges of it.
    const QImage painted = stableScreenshot("painted", {});
    QVERIFY(!painted.isNull());
    session_.keys({"Tab"});
    const QImage focused = stableScreenshot("focused", painted);
    QVERIFY(!focused.isNull());
    session_.keyDown("space");
    const QImage held = stableScreenshot("pressed", focused);
    session_.keyUp("space");
    QVERIFY(!held.isNull());
    const QRect pressed = screenshots::changedRegion(focused, held, kDesignedFrame);
    qInfo("%d dpi: the start button is %dx%d at %d,%d on the screen", dpi, pressed.width(),
          pressed.height(), pressed.x(), pressed.y());
    QCOMPARE(pressed.size(), startButton);
    // The about page too, for a person to look at at this resolution.
    session_.keys({"ctrl+Tab"});
    QVERIFY(!stableScreenshot(QStringLiteral("about-%1dpi").arg(dpi), held).isNull());
    QVERIFY(session_.closeWindow(window, *program_));
}

// Started with Wine's "start /max", which asks for SW_SHOWMAXIMIZED: the window fills the
// screen, and closing it still ends the program with exit code 0.
void WineTest::startedMaximised() {
    program_ = startWine({"start", "/wait", "/max", windowsPath(build_ + "/src/klikora.exe")},
                         "en_US.UTF-8");
    const QString window = programWindow();
    QVERIFY(!window.isEmpty());
    WAIT_VERIFY(xprop(window, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_HORZ") &&
                    xprop(window, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED_VERT"),
                10000);
    WAIT_COMPARE(session_.frameGeometry(window), QRect(QPoint(0, 0), QSize(1024, 768)), 10000);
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
    // Minimised, the application's own window is iconic and the main window not shown: look
    // for them by name alone.
    const auto windowsNamed = [this](const QString& name) {
        return session_.run("xdotool", {"search", "--name", QStringLiteral("^%1$").arg(name)})
            .out.split('\n', Qt::SkipEmptyParts);
    };
    QString window;
    if (minimised) {
        // Until Qt gives it its title, the main window's native window is named after the
        // program too, as the application's window is: the iconic one of them.
        const auto iconicNamed = [&](const QString& name) {
            for (const QString& candidate : windowsNamed(name)) {
                if (xprop(candidate, "WM_STATE").contains("window state: Iconic")) {
                    return candidate;
                }
            }
            return QString();
        };
        QString application;
        WAIT_VERIFY(!(application = iconicNamed(kApplicationTitle)).isEmpty(), kStartMs);
        WAIT_VERIFY(xprop(application, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN"), 10000);
        QVERIFY(session_.waitForWindow(kCaption, 0).isEmpty());
        session_.run("wmctrl", {"-i", "-a", application});
        window = session_.waitForWindow(kCaption, 10000);
        QVERIFY(!window.isEmpty());
        WAIT_VERIFY(xprop(window, "WM_STATE").contains("window state: Normal"), 10000);
        // Restored, it has its outer size (the window manager chooses where).
        WAIT_COMPARE(session_.frameGeometry(window).size(), kDesignedFrame.size(), 10000);
    } else {
        if (!waits::until(kStartMs,
                          [&] { return !(window = windowsNamed(kCaption).value(0)).isEmpty(); })) {
            QFAIL(qPrintable(noWindow()));
        }
        WAIT_VERIFY(xprop(window, "WM_STATE").contains("window state: Normal"), 10000);
        WAIT_COMPARE(session_.frameGeometry(window), kDesignedFrame, 10000);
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

QStringList WineTest::shellProbe(const QStringList& arguments) {
    const XSession::Result result =
        runWine(QStringList{windowsPath(build_ + "/tests/windows/shell_probe.exe")} + arguments);
    if (result.exitCode != 0) {
        qWarning("shell_probe %s: %s", qPrintable(arguments.join(' ')),
                 qPrintable(result.describe()));
    }
    // Wine's console ends lines as Windows does.
    return QString(result.out).remove('\r').split('\n', Qt::SkipEmptyParts);
}

// The top-level windows of the running program, as Windows lists them.
QList<QMap<QString, QString>> WineTest::windowsOf(const QString& image) {
    QList<QMap<QString, QString>> windows;
    for (const QString& line : shellProbe({"windows", image})) {
        windows << probeFields(line);
    }
    return windows;
}

QList<QMap<QString, QString>> WineTest::taskbarButtons(const QString& image) {
    QList<QMap<QString, QString>> buttons;
    for (const QString& line : shellProbe({"taskbar"})) {
        const auto fields = probeFields(line);
        if (fields["image"].compare(image, Qt::CaseInsensitive) == 0) {
            buttons << fields;
        }
    }
    return buttons;
}

// Every program of the prefix runs in Wine's own desktop with its taskbar ("shell"), or not.
void WineTest::useShellDesktop(bool on) {
    shellDesktop_ = on;
    const QString key = "HKCU\\Software\\Wine\\Explorer";
    const QList<QStringList> commands =
        on ? QList<QStringList>{{"reg", "add", key + "\\Desktops", "/v", "shell", "/d", "1024x768",
                                 "/f"},
                                {"reg", "add", key, "/v", "Desktop", "/d", "shell", "/f"}}
           : QList<QStringList>{{"reg", "delete", key, "/v", "Desktop", "/f"}};
    for (const QStringList& command : commands) {
        const XSession::Result result = runWine(command);
        if (result.exitCode != 0) {
            qWarning("%s: %s", qPrintable(command.join(' ')), qPrintable(result.describe()));
        }
    }
    if (!on) {
        // The desktop ends with the programs of the prefix.
        startServer(true);
    }
}

// A taskbar button as a plain window with the given text gets it, drawn by Wine's taskbar.
QImage WineTest::taskbarReference(const QString& text, QRect* button) {
    auto process = startWine(
        {windowsPath(build_ + "/tests/windows/shell_probe.exe"), "button", text}, "en_US.UTF-8");
    QImage image;
    QList<QMap<QString, QString>> buttons;
    const QDeadlineTimer deadline(kStartMs);
    while ((buttons = taskbarButtons("shell_probe.exe")).size() != 1 && !deadline.hasExpired()) {
        QTest::qWait(200);
    }
    if (buttons.size() == 1 && buttons[0]["text"] == text) {
        *button = XSession::box(buttons[0]["rect"].replace(',', ' '));
        // Painted once two screenshots a moment apart agree.
        QImage previous;
        if (!waits::until(kStartMs, [&] {
                previous = image;
                image = shotOf(*button, "taskbar-reference");
                return !previous.isNull() && image == previous;
            })) {
            image = QImage();
        }
        shellProbe({"syscommand", buttons[0]["handle"], "close"});
    }
    if (!process->waitForFinished(15000)) {
        process->kill();
        process->waitForFinished();
    }
    return image;
}

void WineTest::fileVersion_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("fixed FileVersion") << "1.0.0.0";
    QTest::newRow("fixed ProductVersion") << "1.0.0.0";
    QTest::newRow("fixed FileType") << "1";  // VFT_APP
    QTest::newRow("translation") << "040904b0";
    QTest::newRow("CompanyName") << "Ravelko";
    QTest::newRow("FileDescription") << "Klikora";
    QTest::newRow("FileVersion") << "1.0.0.0";
    QTest::newRow("InternalName") << "klikora";
    QTest::newRow("LegalCopyright") << "Copyright (c) 2026 Ravelko";
    QTest::newRow("OriginalFilename") << "klikora.exe";
    QTest::newRow("ProductName") << "Klikora";
    QTest::newRow("ProductVersion") << "1.0.0.0";
}

// The program file's version information, as Explorer's properties and Task Manager read it
// through the Windows API.
void WineTest::fileVersion() {
    QFETCH(QString, value);
    if (identity_.isEmpty()) {
        identity_ = shellProbe({"identity", windowsPath(build_ + "/src/klikora.exe")});
    }
    const QString name = QTest::currentDataTag();
    const QStringList lines = identity_.filter(QRegularExpression("^" + name + "\t"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].section('\t', 1), value);
}

// The manifest in the program file: the user's own rights, Windows 10 and 11, and the
// resolution awareness that Qt sets at start anyway (per monitor, version 2).
void WineTest::fileManifest() {
    if (identity_.isEmpty()) {
        identity_ = shellProbe({"identity", windowsPath(build_ + "/src/klikora.exe")});
    }
    const int start = identity_.indexOf("manifest");
    QVERIFY2(start >= 0, qPrintable(identity_.join('\n')));
    QXmlStreamReader xml(identity_.mid(start + 1).join('\n'));
    QStringList levels, systems, awareness;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == u"requestedExecutionLevel") {
            levels << xml.attributes().value("level").toString();
        } else if (xml.name() == u"supportedOS") {
            systems << xml.attributes().value("Id").toString();
        } else if (xml.name() == u"dpiAwareness" || xml.name() == u"dpiAware") {
            awareness << xml.name().toString() + "=" + xml.readElementText();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(levels, QStringList{"asInvoker"});
    QCOMPARE(systems, QStringList{"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"});
    QCOMPARE(awareness, QStringList{"dpiAwareness=PerMonitorV2"});
}

// Back from another program with the window manager's Alt+Tab, by choosing the application's
// own entry as an X11 taskbar does, or by making the application window the foreground one
// through Windows' API: the main window is the active one again.
void WineTest::switchingBackToTheProgram() {
    program_ = startWine({windowsPath(build_ + "/src/klikora.exe")}, "en_US.UTF-8");
    const QString window = programWindow();
    QVERIFY(!window.isEmpty());
    // The application's own window: Wine maps it as a window without size, which X11
    // taskbars list, and which owns the main window there too.
    const QString application =
        session_.run("xdotool", {"search", "--name", QStringLiteral("^%1$").arg(kApplicationTitle)})
            .out.section('\n', 0, 0);
    QVERIFY(!application.isEmpty());
    QVERIFY(
        xprop(window, "WM_TRANSIENT_FOR").contains(QString::number(application.toULongLong(), 16)));
    const auto mainIsForeground = [this] {
        return windowOf(windowsOf(), "title", kCaption)["foreground"] == "1";
    };
    WAIT_VERIFY(mainIsForeground(), 10000);

    // Another program of the desktop, beside the window.
    auto other = session_.launch("xmessage", {"-geometry", "+650+450", "Another program"});
    QString otherWindow;
    WAIT_VERIFY(
        !(otherWindow = session_.run("xdotool", {"search", "--onlyvisible", "--class", "Xmessage"})
                            .out.section('\n', 0, 0))
             .isEmpty(),
        10000);
    session_.run("wmctrl", {"-i", "-a", otherWindow});
    WAIT_VERIFY(!mainIsForeground(), 10000);
    session_.keys({"alt+Tab"});
    WAIT_VERIFY(mainIsForeground(), 10000);

    session_.run("wmctrl", {"-i", "-a", otherWindow});
    WAIT_VERIFY(!mainIsForeground(), 10000);
    session_.run("wmctrl", {"-i", "-a", application});
    WAIT_VERIFY(mainIsForeground(), 10000);
    session_.screenshot("switched-back");

    // Windows' own way: the application window made the foreground one, as the taskbar and
    // the window switcher do; it hands the activation on to the main window.
    session_.run("wmctrl", {"-i", "-a", otherWindow});
    WAIT_VERIFY(!mainIsForeground(), 10000);
    const QString handle = windowOf(windowsOf(), "title", kApplicationTitle)["handle"];
    QVERIFY(!handle.isEmpty());
    QCOMPARE(runWine({windowsPath(build_ + "/tests/windows/shell_probe.exe"), "activate", handle})
                 .exitCode,
             0);
    WAIT_VERIFY(mainIsForeground(), 10000);

    QVERIFY(session_.closeWindow(window, *program_));
    other->kill();
    other->waitForFinished();
}

// In Wine's own desktop, its taskbar lists the program once, under the application's title,
// while the title bar reads the window's caption. The application window owns the main
// window: minimised from the window or from the taskbar, both go; restored from the taskbar,
// the main window comes back at its place, active; asked for its taskbar pictures it carries
// on; closed from the taskbar, the program ends with exit code 0. Also where Qt has made the
// main window's native window anew after it was shown.
void WineTest::taskbarButton_data() {
    QTest::addColumn<QString>("program");  // in the Windows build's folder
    QTest::addColumn<QString>("title");    // the application's, from the program file's name
    QTest::addColumn<bool>("recreated");
    QTest::newRow("klikora.exe") << "src/klikora.exe" << kApplicationTitle << false;
    QTest::newRow("native window made anew") << "tests/windows/recreated_window.exe"
                                             << "recreated_window" << true;
}

void WineTest::taskbarButton() {
    QFETCH(QString, program);
    QFETCH(QString, title);
    QFETCH(bool, recreated);
    const QString image = program.section('/', -1);
    useShellDesktop(true);
    QRect referenceRect;
    const QImage wanted = taskbarReference(title, &referenceRect);
    QVERIFY(!wanted.isNull());
    QRect captionRect;
    const QImage caption = taskbarReference(kCaption, &captionRect);
    QVERIFY(!caption.isNull());
    QCOMPARE(captionRect, referenceRect);
    QVERIFY(caption != wanted);

    program_ = startWine({windowsPath(build_ + "/" + program)}, "en_US.UTF-8");
    if (recreated) {
        WAIT_VERIFY(program_->canReadLine(), kStartMs);
        QCOMPARE(QString::fromUtf8(program_->readLine()).trimmed(), QString("recreated anew"));
    }
    QMap<QString, QString> main, application;
    const auto look = [&] {
        const auto windows = windowsOf(image);
        main = windowOf(windows, "title", kCaption);
        application = windowOf(windows, "handle", main["owner"]);
        return !main.isEmpty() && !application.isEmpty();
    };
    // The owner is set before the main window shows: once it shows, both are there.
    WAIT_VERIFY((look(), main["visible"] == "1"), kStartMs);
    QVERIFY2(!application.isEmpty(), "the main window has no owner among the program's windows");
    QCOMPARE(application["title"], title);
    QCOMPARE(application["owner"], QString("0x0"));
    QCOMPARE(application["visible"], QString("1"));
    QCOMPARE(application["toolwindow"], QString("0"));
    QCOMPARE(main["owner"], application["handle"]);
    // Made anew, the window keeps its size; where Windows puts it again is the frame's affair.
    QCOMPARE(main["rect"].section(',', recreated ? 2 : 0),
             QString("192,117,420,275").section(',', recreated ? 2 : 0));

    QList<QMap<QString, QString>> buttons;
    WAIT_COMPARE((buttons = taskbarButtons(image)).size(), 1, 10000);
    QCOMPARE(buttons[0]["text"], title);
    QCOMPARE(buttons[0]["handle"], application["handle"]);
    const QRect button = XSession::box(buttons[0]["rect"].replace(',', ' '));
    QCOMPARE(button, referenceRect);
    QVERIFY2(waitForImage(button, wanted, "taskbar"),
             "the taskbar button does not look as one reading the application's title");
    WAIT_VERIFY(look() && main["foreground"] == "1", 10000);

    // Wine's taskbar may miss a press and release sent at once: the button is let go once it
    // shows pressed.
    const auto clickButton = [&] {
        const QImage up = shotOf(button, "button-up");
        session_.run("xdotool", {"mousemove", QString::number(button.center().x()),
                                 QString::number(button.center().y()), "mousedown", "1"});
        const QDeadlineTimer deadline(5000);
        while (shotOf(button, "button-down") == up && !deadline.hasExpired()) {
            QTest::qWait(50);
        }
        session_.run("xdotool", {"mouseup", "1"});
    };
    const auto minimised = [&] {
        return look() && application["iconic"] == "1" && main["visible"] == "0";
    };
    const QString placed = main["rect"];
    const auto restored = [&] {
        return look() && application["iconic"] == "0" && main["visible"] == "1" &&
               main["foreground"] == "1" && main["rect"] == placed;
    };
    // The minimise box sends the main window this command.
    shellProbe({"syscommand", main["handle"], "minimize"});
    WAIT_VERIFY(minimised(), 10000);
    QCOMPARE(taskbarButtons(image).size(), 1);
    session_.screenshot("minimised");
    clickButton();
    WAIT_VERIFY(restored(), 10000);
    session_.screenshot("restored");

    // The desktop window manager's requests for the thumbnail and the preview: answered, and
    // the program goes on as before (Wine draws no thumbnails; what they show is
    // tst_windowsplatform's taskbarPictures).
    QCOMPARE(runWine({windowsPath(build_ + "/tests/windows/shell_probe.exe"), "previews",
                      application["handle"]})
                 .exitCode,
             0);
    QCOMPARE(program_->state(), QProcess::Running);
    shellProbe({"syscommand", main["handle"], "minimize"});
    WAIT_VERIFY(minimised(), 10000);
    clickButton();
    WAIT_VERIFY(restored(), 10000);

    // The taskbar button's menu: Close.
    shellProbe({"syscommand", application["handle"], "close"});
    QVERIFY(program_->waitForFinished(15000));
    QCOMPARE(program_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_->exitCode(), 0);
    useShellDesktop(false);
}

QTEST_GUILESS_MAIN(WineTest)
#include "tst_wine.moc"
