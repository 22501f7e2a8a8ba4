// SPDX-License-Identifier: MIT
// The real program on a real X server with a real window manager, driven only from outside
// with X input, seen through screenshots and the accessibility bus.
#include <QtTest>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "round/LcgRandom.h"

namespace {

constexpr char kCaption[] = "Klikora v1.0";
const QPoint kDesignedTargetPlace(160, 144);
const QSize kTargetSize(75, 25);
const QRegularExpression kResultLine(
    QStringLiteral("^Your Time is:\\d{1,2}:\\d\\d:\\d\\d\\.\\.\\.\\.\\.\\d{1,2}:\\d\\d:\\d\\d$"));

// The places the rules predict, from a generator of the test's own.
std::vector<QPoint> predictedPlaces(int count) {
    training::LcgRandom random;
    std::vector<QPoint> places;
    for (int i = 0; i < count; ++i) {
        const int left = 16 + static_cast<int>(random.below(296));
        const int top = 48 + static_cast<int>(random.below(104));
        places.emplace_back(left, top);
    }
    return places;
}

double sameFraction(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) {
        return 0;
    }
    int same = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            same += a.pixel(x, y) == b.pixel(x, y) ? 1 : 0;
        }
    }
    return double(same) / (a.width() * a.height());
}

// The bounding box of the pixels that differ inside the area given.
QRect changedRegion(const QImage& before, const QImage& after, const QRect& area) {
    QRect changed;
    const QRect inside = area.intersected(before.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

}  // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void framedWindowAndScrollBars();
    void roundByPointer();
    void roundByKeyboard();
    void pageSwitchKeepsTrainerState();

private:
    QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr);
    QString probe(const QStringList& question);
    void startServer(std::unique_ptr<QProcess>& process, const QString& program,
                     const QStringList& arguments);
    bool startKlikora();
    bool closeKlikora();
    QImage screenshot(const QString& step);
    bool waitForTargetAt(const QPoint& screenPlace, const QImage& reference, const QString& step);
    void click(const QPoint& screenPoint);
    void keys(const QStringList& names);

    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
    QString artefacts_;
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<QProcess> accessibility_;
    std::unique_ptr<QProcess> windowManager_;
    std::unique_ptr<QProcess> klikora_;
    QString window_;
    int shot_ = 0;
};

QString EndToEndTest::run(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    if (exitCode != nullptr) {
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString EndToEndTest::probe(const QStringList& question) {
    return run("/usr/bin/python3", QStringList{KLIKORA_ATSPI_PROBE} + question);
}

void EndToEndTest::startServer(std::unique_ptr<QProcess>& process, const QString& program,
                               const QStringList& arguments) {
    process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment_);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(program, arguments);
    QVERIFY2(process->waitForStarted(), qPrintable(program + " did not start"));
}

void EndToEndTest::initTestCase() {
    QVERIFY(runtime_.isValid());
    artefacts_ = QStringLiteral(KLIKORA_E2E_ARTEFACTS);
    QDir(artefacts_).removeRecursively();
    QVERIFY(QDir().mkpath(artefacts_));

    int display = 90;
    while (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display))) {
        ++display;
    }
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("DISPLAY", QStringLiteral(":%1").arg(display));
    environment_.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment_.insert("QT_QPA_PLATFORM", "xcb");
    environment_.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    environment_.remove("WAYLAND_DISPLAY");

    startServer(xvfb_, "Xvfb",
                {QStringLiteral(":%1").arg(display), "-screen", "0", "1024x768x24", "-noreset",
                 "-nolisten", "tcp"});
    const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);
    startServer(accessibility_, "/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"});
    startServer(windowManager_, "openbox", {});
    int managed = 1;
    QTRY_VERIFY_WITH_TIMEOUT((run("wmctrl", {"-m"}, &managed), managed == 0), 10000);
}

void EndToEndTest::cleanupTestCase() {
    for (auto* server : {&windowManager_, &accessibility_, &xvfb_}) {
        if (*server) {
            (*server)->terminate();
            if (!(*server)->waitForFinished(3000)) {
                (*server)->kill();
                (*server)->waitForFinished();
            }
        }
    }
}

void EndToEndTest::cleanup() {
    if (klikora_ && klikora_->state() != QProcess::NotRunning) {
        klikora_->kill();
        klikora_->waitForFinished();
    }
}

bool EndToEndTest::startKlikora() {
    klikora_ = std::make_unique<QProcess>();
    klikora_->setProcessEnvironment(environment_);
    klikora_->setProcessChannelMode(QProcess::ForwardedChannels);
    klikora_->start(KLIKORA_BINARY, {});
    if (!klikora_->waitForStarted()) {
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    window_.clear();
    while (window_.isEmpty() && timer.elapsed() < 15000) {
        window_ = run("xdotool",
                      {"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(kCaption)})
                      .section('\n', 0, 0);
        QTest::qWait(50);
    }
    // Ready once the accessibility bus knows it, which is also when it has painted.
    return !window_.isEmpty() && probe({"progress"}) == "0";
}

bool EndToEndTest::closeKlikora() {
    run("wmctrl", {"-c", kCaption});
    return klikora_->waitForFinished(10000) && klikora_->exitStatus() == QProcess::NormalExit &&
           klikora_->exitCode() == 0;
}

QImage EndToEndTest::screenshot(const QString& step) {
    const QString file =
        QStringLiteral("%1/%2-%3.png").arg(artefacts_).arg(++shot_, 3, 10, QChar('0')).arg(step);
    run("import", {"-window", "root", file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

void EndToEndTest::click(const QPoint& screenPoint) {
    run("xdotool", {"mousemove", QString::number(screenPoint.x()), QString::number(screenPoint.y()),
                    "click", "1"});
}

void EndToEndTest::keys(const QStringList& names) {
    run("xdotool", QStringList{"key", "--delay", "30"} + names);
}

bool EndToEndTest::waitForTargetAt(const QPoint& screenPlace, const QImage& reference,
                                   const QString& step) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QImage shot = screenshot(step);
        if (sameFraction(shot.copy(QRect(screenPlace, kTargetSize)), reference) > 0.8) {
            return true;
        }
        QTest::qWait(100);
    }
    return false;
}

// The window manager's frame takes the designed outer size and place; the client area left
// is large enough, so no scroll bars show. Made smaller than the page control, it scrolls.
void EndToEndTest::framedWindowAndScrollBars() {
    QVERIFY(startKlikora());
    const QString frameId = run("xwininfo", {"-children", "-id", window_})
                                .section("Parent window id: ", 1)
                                .section(' ', 0, 0);
    const QString frame = run("xwininfo", {"-id", frameId});
    const QString client = run("xwininfo", {"-id", window_});
    const auto value = [](const QString& info, const QString& key) {
        return info.section(key + ":", 1).section('\n', 0, 0).trimmed().toInt();
    };
    QCOMPARE(QSize(value(frame, "Width"), value(frame, "Height")), QSize(420, 275));
    QCOMPARE(QPoint(value(frame, "Absolute upper-left X"), value(frame, "Absolute upper-left Y")),
             QPoint(192, 117));
    const QSize clientSize(value(client, "Width"), value(client, "Height"));
    qInfo("client area %dx%d", clientSize.width(), clientSize.height());
    const int expectedBars =
        (clientSize.width() < 409 ? 1 : 0) + (clientSize.height() < 244 ? 1 : 0);
    QCOMPARE(probe({"scrollbars"}).toInt(), expectedBars);
    screenshot("framed");

    run("xdotool", {"windowsize", window_, "300", "200"});
    QTRY_COMPARE_WITH_TIMEOUT(probe({"scrollbars"}).toInt(), 2, 5000);
    screenshot("scrolling");
    QVERIFY(closeKlikora());
}

// A whole round by pointer: Старт, then the target at the places the rules predict, each
// seen on the screen; the result line read through the accessibility bus.
void EndToEndTest::roundByPointer() {
    QVERIFY(startKlikora());
    const QStringList start = probe({"extents", "Старт"}).split(' ');
    QCOMPARE(start.size(), 4);
    const QPoint startCentre(start[0].toInt() + start[2].toInt() / 2,
                             start[1].toInt() + start[3].toInt() / 2);
    const QImage before = screenshot("before-start");
    click(startCentre);
    QImage after;
    QRect appeared;
    for (int attempt = 0; attempt < 20 && appeared.size() != kTargetSize; ++attempt) {
        QTest::qWait(50);
        after = screenshot("target-shown");
        // The start button takes the focus too; only the target appears elsewhere.
        appeared =
            changedRegion(before, after, QRect(startCentre + QPoint(60, 0), QSize(1024, 768)));
    }
    QCOMPARE(appeared.size(), kTargetSize);
    const QPoint origin = appeared.topLeft() - kDesignedTargetPlace;
    const QImage reference = after.copy(appeared);
    qInfo("trainer page origin on the screen: %d,%d", origin.x(), origin.y());

    const std::vector<QPoint> places = predictedPlaces(11);
    QPoint current = kDesignedTargetPlace;
    for (int clickNumber = 1; clickNumber <= 12; ++clickNumber) {
        click(origin + current + QPoint(kTargetSize.width() / 2, kTargetSize.height() / 2));
        if (clickNumber == 11) {
            QTRY_VERIFY_WITH_TIMEOUT(kResultLine.match(probe({"status"})).hasMatch(), 5000);
            QCOMPARE(probe({"progress"}), QString("0"));
            QVERIFY(waitForTargetAt(origin + current, reference, "reported"));
            continue;
        }
        current = places[clickNumber == 12 ? 10 : clickNumber - 1];
        QVERIFY2(waitForTargetAt(origin + current, reference,
                                 QStringLiteral("click-%1").arg(clickNumber)),
                 qPrintable(QStringLiteral("target not seen at %1,%2 after click %3")
                                .arg(current.x())
                                .arg(current.y())
                                .arg(clickNumber)));
    }
    QCOMPARE(probe({"progress"}), QString("1"));
    QVERIFY(kResultLine.match(probe({"status"})).hasMatch());
    QVERIFY(closeKlikora());
}

// The same round with the keyboard only: Tab, Space, Tab, Enter and Space; then Enter held.
void EndToEndTest::roundByKeyboard() {
    QVERIFY(startKlikora());
    keys({"Tab", "space", "Tab"});
    for (int i = 0; i < 10; ++i) {
        keys({i % 2 == 0 ? "Return" : "space"});
    }
    QTRY_COMPARE_WITH_TIMEOUT(probe({"progress"}), QString("10"), 5000);
    QCOMPARE(probe({"status"}), QString());
    keys({"KP_Enter"});
    QTRY_VERIFY_WITH_TIMEOUT(kResultLine.match(probe({"status"})).hasMatch(), 5000);
    QCOMPARE(probe({"progress"}), QString("0"));
    screenshot("keyboard-round");

    // Held down, Enter clicks again at the keyboard's repeat rate.
    run("xdotool", {"keydown", "Return"});
    QTest::qWait(900);
    run("xdotool", {"keyup", "Return"});
    QTest::qWait(200);
    QVERIFY2(probe({"progress"}).toInt() >= 2, "holding Enter clicked only once");
    QVERIFY(closeKlikora());
}

// Ctrl+Tab to the about page and back leaves target, progress and status as they were.
void EndToEndTest::pageSwitchKeepsTrainerState() {
    QVERIFY(startKlikora());
    keys({"Tab", "space", "Tab", "Return", "Return", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(probe({"progress"}), QString("3"), 5000);
    QTest::qWait(200);
    const QImage trainer = screenshot("trainer");
    keys({"ctrl+Tab"});
    QTest::qWait(300);
    const QImage about = screenshot("about");
    QVERIFY(sameFraction(trainer, about) < 0.99);
    keys({"ctrl+shift+Tab"});
    QTest::qWait(300);
    const QImage back = screenshot("trainer-again");
    QCOMPARE(probe({"progress"}), QString("3"));
    QCOMPARE(probe({"status"}), QString());
    QVERIFY(sameFraction(trainer, back) > 0.999);
    QVERIFY(closeKlikora());
}

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
