// SPDX-License-Identifier: MIT
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

namespace {

constexpr int kServerStartMs = 20000;

int geometryValue(const QString& info, const QString& key) {
    return info.section(key + ":", 1).section('\n', 0, 0).trimmed().toInt();
}

QRect absoluteGeometry(const QString& info) {
    return {geometryValue(info, "Absolute upper-left X"),
            geometryValue(info, "Absolute upper-left Y"), geometryValue(info, "Width"),
            geometryValue(info, "Height")};
}

}  // namespace

QString XSession::Result::describe() const {
    return QStringLiteral("exit code %1; stdout: %2; stderr: %3")
        .arg(exitCode)
        .arg(out.isEmpty() ? "(none)" : out, err.isEmpty() ? "(none)" : err);
}

XSession::XSession() : XSession(Options{}) {}

XSession::XSession(const Options& options) : options_(options) {}

XSession::~XSession() {
    for (auto* server : {&windowManager_, &accessibility_, &server_}) {
        if (*server && (*server)->state() != QProcess::NotRunning) {
            (*server)->terminate();
            if (!(*server)->waitForFinished(5000)) {
                (*server)->kill();
                (*server)->waitForFinished(5000);
            }
        }
    }
}

bool XSession::fail(const QString& what) {
    error_ = what;
    return false;
}

bool XSession::waitUntil(int timeoutMs, const std::function<bool()>& ready) const {
    const QDeadlineTimer deadline(timeoutMs);
    while (!ready()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(50);
    }
    return true;
}

std::unique_ptr<QProcess> XSession::startServer(const QString& program,
                                                const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment_);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(program, arguments);
    if (!process->waitForStarted(kServerStartMs)) {
        fail(program + " did not start: " + process->errorString());
        return nullptr;
    }
    return process;
}

bool XSession::start() {
    if (!runtime_.isValid()) {
        return fail("no temporary folder for XDG_RUNTIME_DIR");
    }
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("XDG_RUNTIME_DIR", runtime_.path());
    environment_.remove("WAYLAND_DISPLAY");
    environment_.remove("XDG_SESSION_TYPE");
    environment_.remove("QT_QPA_PLATFORM");
    environment_.remove("QT_SCALE_FACTOR");
    environment_.remove("QT_ENABLE_HIGHDPI_SCALING");
    if (options_.accessibility) {
        environment_.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    }

    if (!(options_.wayland ? startWeston() : startXvfb())) {
        return false;
    }
    environment_.insert("DISPLAY", display_);

    if (options_.dpi > 0) {
        QProcess xrdb;
        xrdb.setProcessEnvironment(environment_);
        xrdb.start("xrdb", {"-merge"});
        xrdb.write(QStringLiteral("Xft.dpi: %1\n").arg(options_.dpi).toLatin1());
        xrdb.closeWriteChannel();
        if (!xrdb.waitForFinished(kServerStartMs) || xrdb.exitCode() != 0) {
            return fail("xrdb could not set Xft.dpi: " + xrdb.errorString() + " " +
                        QString::fromLocal8Bit(xrdb.readAllStandardError()));
        }
    }
    if (options_.accessibility) {
        accessibility_ = startServer("/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"});
        if (!accessibility_) {
            return false;
        }
    }
    if (options_.windowManager && !options_.wayland) {
        // openbox runs its start-up command once it has taken over the display and manages
        // windows as it will from then on. Before that it already answers as the window
        // manager, but a window mapped then is left without the focus: tests waiting for an
        // active window failed on a busy machine.
        const QString running = runtime_.filePath("openbox-running");
        windowManager_ = startServer("openbox", {"--startup", "touch " + running});
        if (!windowManager_) {
            return false;
        }
        if (!waitUntil(kServerStartMs, [&] { return QFile::exists(running); })) {
            return fail("openbox did not take over the display");
        }
    }
    return true;
}

bool XSession::startXvfb() {
    // The server picks a free display itself and writes its number once it accepts clients.
    server_ = std::make_unique<QProcess>();
    server_->setProcessEnvironment(environment_);
    server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_->start(
        "Xvfb",
        {"-displayfd", "1", "-screen", "0",
         QStringLiteral("%1x%2x24").arg(options_.screen.width()).arg(options_.screen.height()),
         "-noreset", "-nolisten", "tcp"});
    QByteArray number;
    const QDeadlineTimer deadline(kServerStartMs);
    while (!number.contains('\n') && !deadline.hasExpired() &&
           server_->state() != QProcess::NotRunning) {
        server_->waitForReadyRead(100);
        number += server_->readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        return fail("Xvfb gave no display number: " + server_->errorString());
    }
    display_ = ":" + QString::fromLatin1(number.trimmed());
    return true;
}

bool XSession::startWeston() {
    // weston names the X display it serves through XWayland in its log once it listens.
    const QString log = runtime_.filePath("weston.log");
    server_ = startServer(
        "weston", {"--backend=headless-backend.so", "--xwayland", "--socket=wayland-klikora",
                   "--log=" + log, QStringLiteral("--width=%1").arg(options_.screen.width()),
                   QStringLiteral("--height=%1").arg(options_.screen.height())});
    if (!server_) {
        return false;
    }
    const QRegularExpression listening("xserver listening on display (:\\d+)");
    if (!waitUntil(kServerStartMs, [&] {
            QFile file(log);
            const auto match = file.open(QIODevice::ReadOnly)
                                   ? listening.match(QString::fromUtf8(file.readAll()))
                                   : QRegularExpressionMatch();
            display_ = match.hasMatch() ? match.captured(1) : QString();
            return !display_.isEmpty();
        })) {
        return fail("weston did not start XWayland (see " + log + ")");
    }
    environment_.insert("WAYLAND_DISPLAY", "wayland-klikora");
    environment_.insert("XDG_SESSION_TYPE", "wayland");
    return true;
}

XSession::Result XSession::run(const QString& program, const QStringList& arguments,
                               int timeoutMs) const {
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(program, arguments);
    Result result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.err = program + " did not finish in time. ";
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    result.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    result.err += QString::fromUtf8(process.readAllStandardError()).trimmed();
    return result;
}

std::unique_ptr<QProcess> XSession::launch(const QString& program, const QStringList& arguments,
                                           const QProcessEnvironment& extra) const {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = environment_;
    for (const QString& key : extra.keys()) {
        environment.insert(key, extra.value(key));
    }
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    process->waitForStarted(kServerStartMs);
    return process;
}

QString XSession::waitForWindow(const QString& namePattern, int timeoutMs) const {
    QString window;
    waitUntil(timeoutMs, [&] {
        window = run("xdotool", {"search", "--onlyvisible", "--name", "^" + namePattern + "$"})
                     .out.section('\n', 0, 0);
        return !window.isEmpty();
    });
    return window;
}

QRect XSession::clientGeometry(const QString& window) const {
    return absoluteGeometry(run("xwininfo", {"-id", window}).out);
}

QRect XSession::frameGeometry(const QString& window) const {
    const QString parent = run("xwininfo", {"-children", "-id", window})
                               .out.section("Parent window id: ", 1)
                               .section(' ', 0, 0);
    const QString root =
        run("xwininfo", {"-root"}).out.section("Window id: ", 1).section(' ', 0, 0);
    // Without a window manager the window is its own frame.
    return absoluteGeometry(run("xwininfo", {"-id", parent == root ? window : parent}).out);
}

bool XSession::closeWindow(const QString& window, QProcess& program, int timeoutMs) const {
    run("wmctrl", {"-i", "-c", window});
    return program.waitForFinished(timeoutMs) && program.exitStatus() == QProcess::NormalExit &&
           program.exitCode() == 0;
}

QImage XSession::screenshot(const QString& step) {
    const QString folder = artefacts_.isEmpty() ? runtime_.path() : artefacts_;
    QDir().mkpath(folder);
    const QString file =
        QStringLiteral("%1/%2-%3.png").arg(folder).arg(++shot_, 3, 10, QChar('0')).arg(step);
    run("import", {"-window", "root", file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

void XSession::click(const QPoint& screenPoint, int button) const {
    run("xdotool", {"mousemove", QString::number(screenPoint.x()), QString::number(screenPoint.y()),
                    "click", QString::number(button)});
}

void XSession::keys(const QStringList& names) const {
    run("xdotool", QStringList{"key", "--delay", "30"} + names);
}

void XSession::keyDown(const QString& name) const { run("xdotool", {"keydown", name}); }

void XSession::keyUp(const QString& name) const { run("xdotool", {"keyup", name}); }

XSession::Result XSession::probe(const QStringList& question) const {
    // Longer than the probe's own deadline for finding the program, so that it can say why.
    return run("/usr/bin/python3", QStringList{KLIKORA_ATSPI_PROBE} + question, 90000);
}

bool XSession::waitForProgress(int progress, int timeoutMs) const {
    return waitUntil(timeoutMs,
                     [&] { return probe({"progress"}).out == QString::number(progress); });
}

QRect XSession::box(const QString& answer) {
    const QStringList parts = answer.trimmed().split(' ');
    return parts.size() == 4
               ? QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt())
               : QRect();
}
