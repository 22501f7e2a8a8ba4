// SPDX-License-Identifier: MIT
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QThread>

namespace {

// Builds a private desktop for a test out of child processes and drives it through command-line
// tools. start() prepares environment_, brings up Xvfb or weston to learn display_, and only then
// starts what needs a display: the resources, the accessibility bus and the window manager. Later
// calls mostly go through run(), which gives each tool that same environment and hands back its
// text to be parsed. Readiness is polled with waitUntil(), and a failed start-up step leaves its
// reason in error_ by way of fail().
constexpr int kServerStartMs = 20000;

// Takes the rest of the line after "key:". With the key "Width", "Width: 640" followed by a
// "Height: 480" line gives 640. A missing key gives 0, so the output of a failed xwininfo becomes
// an empty rectangle.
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
    // The display server goes last, because the other two are its clients and would lose their
    // connection if it ended first. A pointer is null where start() never got that far.
    for (auto* server : {&windowManager_, &accessibility_, &server_}) {
        if (*server && (*server)->state() != QProcess::NotRunning) {
            (*server)->terminate();
            // Five seconds to end in good order, then the process is killed, so that a hanging one
            // cannot hold up the test run.
            if (!(*server)->waitForFinished(5000)) {
                (*server)->kill();
                (*server)->waitForFinished(5000);
            }
        }
    }
}

// Returns false so that a caller can record the reason and leave in one statement.
bool XSession::fail(const QString& what) {
    error_ = what;
    return false;
}

// ready() is asked before the deadline is looked at, so it runs at least once even with a timeout
// of 0; startWindowManager() relies on that. The thread sleeps between polls without running its
// event loop.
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
                                                const QStringList& arguments,
                                                const QProcessEnvironment& environment) {
    auto process = std::make_unique<QProcess>();
    // An empty environment stands for the session's own; only the window managers that need a
    // private home pass another.
    process->setProcessEnvironment(environment.isEmpty() ? environment_ : environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Nobody reads this output, and an unread pipe could fill up and block the server.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(program, arguments);
    // This tells only that the program was launched, not that it is ready to serve. Callers that
    // depend on readiness poll for it themselves.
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
    // The copy carries the variables of whatever desktop the test runs on. Its Wayland socket,
    // platform choice and scaling are taken out, or Qt programs could connect to that desktop or
    // draw at its scale.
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

    // Either function sets display_, which is why DISPLAY can be inserted only afterwards.
    // startWeston() also puts back the two Wayland variables removed above, with values for this
    // session.
    if (!(options_.wayland ? startWeston() : startXvfb())) {
        return false;
    }
    environment_.insert("DISPLAY", display_);

    // Done before the window manager and the tested programs start, since programs commonly read
    // the resources once, at start-up. A dpi of 144 sends the line "Xft.dpi: 144".
    if (options_.dpi > 0) {
        QProcess xrdb;
        xrdb.setProcessEnvironment(environment_);
        xrdb.start("xrdb", {"-merge"});
        xrdb.write(QStringLiteral("Xft.dpi: %1\n").arg(options_.dpi).toLatin1());
        // xrdb reads its standard input to the end, so without closing the channel it would wait
        // for more until the timeout.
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
    // Under Wayland the option is ignored, because weston manages the windows itself.
    if (!options_.windowManager.isEmpty() && !options_.wayland) {
        return startWindowManager();
    }
    return true;
}

bool XSession::startWindowManager() {
    const QString& name = options_.windowManager;
    if (name == "openbox") {
        // openbox runs its start-up command once it has taken over the display and manages
        // windows as it will from then on. Before that it already answers as the window
        // manager, but a window mapped then is left without the focus: tests waiting for an
        // active window failed on a busy machine.
        const QString running = runtime_.filePath("openbox-running");
        // The marker file lies in this session's own temporary folder, so finding it means that
        // this openbox, and not one from another run, has got so far.
        windowManager_ = startServer("openbox", {"--startup", "touch " + running});
        if (!windowManager_) {
            return false;
        }
        if (!waitUntil(kServerStartMs, [&] { return QFile::exists(running); })) {
            return fail("openbox did not take over the display");
        }
        return true;
    }

    // No session management (xfwm4, mutter), and mutter as an X11 window manager rather than
    // a Wayland compositor.
    const QHash<QString, QStringList> arguments{{"xfwm4", {"--sm-client-disable"}},
                                                {"icewm", {}},
                                                {"fluxbox", {}},
                                                {"kwin_x11", {}},
                                                {"mutter", {"--x11", "--sm-disable"}}};
    // The table doubles as the list of accepted names, so an unknown one fails here, before a home
    // is made or a process started.
    if (!arguments.contains(name)) {
        return fail("no window manager called " + name);
    }
    // They write settings and caches, into a home of the session's own; they are no client
    // of the accessibility bus; mutter keeps its settings in memory rather than in dconf.
    QProcessEnvironment environment = environment_;
    const QString home = runtime_.filePath("home");
    QDir().mkpath(home);
    // The XDG folders are set along with HOME because values inherited from the user's environment
    // would take precedence over the defaults below HOME. Only this copy changes; programs started
    // by launch() keep the HOME in environment_.
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/.config");
    environment.insert("XDG_CACHE_HOME", home + "/.cache");
    environment.insert("XDG_DATA_HOME", home + "/.local/share");
    environment.insert("GSETTINGS_BACKEND", "memory");
    environment.remove("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    // What they start through the session bus (kwin_x11 its global shortcuts daemon, which
    // aborts without a display; xfwm4 its settings daemon) runs on this display and home too.
    QStringList activation;
    for (const char* key : {"DISPLAY", "XDG_RUNTIME_DIR", "HOME", "XDG_CONFIG_HOME",
                            "XDG_CACHE_HOME", "XDG_DATA_HOME", "GSETTINGS_BACKEND"}) {
        activation << QString::fromLatin1(key) + "=" + environment.value(key);
    }
    // The values are passed as NAME=value pairs because run() gives the tool environment_, which
    // lacks the private home. It has to happen before the window manager starts, as services
    // activated later take their environment from the bus.
    const Result bus = run("dbus-update-activation-environment", activation);
    if (bus.exitCode != 0) {
        return fail("no session bus for " + name +
                    " (run the test under dbus-run-session): " + bus.describe());
    }
    windowManager_ = startServer(name, arguments.value(name), environment);
    if (!windowManager_) {
        return false;
    }

    // Ready once it names itself the window manager (EWMH's check window, which names itself
    // too) and frames a window: a probe window is shown, found in a frame, and closed again.
    const auto checkWindow = [&](const QStringList& where) {
        // On success xprop prints a line ending in "window id # 0x200001", of which "0x200001" is
        // kept. Where the property is missing the separator is too, and the result is empty.
        return run("xprop", where + QStringList{"-notype", "_NET_SUPPORTING_WM_CHECK"})
            .out.section("window id # ", 1)
            .trimmed();
    };
    if (!waitUntil(kServerStartMs, [&] {
            // The window named on the root must name itself as well. A property left on the root
            // by a window manager that is gone fails this second question, because its window no
            // longer exists.
            const QString check = checkWindow({"-root"});
            return !check.isEmpty() && checkWindow({"-id", check}) == check;
        })) {
        return fail(name + " did not name itself the window manager");
    }
    const QString probeTitle = "klikora-frame-probe";
    QProcess probe;
    probe.setProcessEnvironment(environment_);
    probe.setStandardOutputFile(QProcess::nullDevice());
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start("xmessage", {"-title", probeTitle, "-geometry", "+0+0", probeTitle});
    if (!probe.waitForStarted(kServerStartMs)) {
        return fail("xmessage did not start: " + probe.errorString());
    }
    const bool framed = waitUntil(kServerStartMs, [&] {
        // A timeout of 0 makes this a single search; the repeating is left to the outer
        // waitUntil().
        const QString window = waitForWindow(probeTitle, 0);
        QString root;
        const QString parent = window.isEmpty() ? QString() : parentOf(window, &root);
        // A top-level window without a frame is a direct child of the root, so any other parent
        // means that the window manager has taken it into a frame.
        return !parent.isEmpty() && parent != root;
    });
    // The probe window is closed before the result is looked at, so that it is gone whether or not
    // framing worked.
    probe.terminate();
    probe.waitForFinished(kServerStartMs);
    if (!framed) {
        return fail(name + " did not frame a window");
    }
    return true;
}

bool XSession::startXvfb() {
    // The server picks a free display itself and writes its number once it accepts clients.
    server_ = std::make_unique<QProcess>();
    // startServer() is not used here because it discards standard output, where Xvfb writes the
    // display number.
    server_->setProcessEnvironment(environment_);
    server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without -noreset the server would reset when its last client disconnects. That could be
    // xrdb, and the resources it had just set would be lost.
    server_->start(
        "Xvfb",
        {"-displayfd", "1", "-screen", "0",
         QStringLiteral("%1x%2x24").arg(options_.screen.width()).arg(options_.screen.height()),
         "-noreset", "-nolisten", "tcp"});
    QByteArray number;
    const QDeadlineTimer deadline(kServerStartMs);
    // The number may arrive in pieces, and only the newline shows that it is complete: "1"
    // followed by "2\n" is display :12. The loop also ends early if Xvfb exits.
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
    // The colon is captured with the number, so display_ has the same form, such as ":1", as
    // startXvfb() gives it.
    const QRegularExpression listening("xserver listening on display (:\\d+)");
    if (!waitUntil(kServerStartMs, [&] {
            // The log is opened afresh at each poll; until weston has created it, the empty match
            // keeps the wait going.
            QFile file(log);
            const auto match = file.open(QIODevice::ReadOnly)
                                   ? listening.match(QString::fromUtf8(file.readAll()))
                                   : QRegularExpressionMatch();
            display_ = match.hasMatch() ? match.captured(1) : QString();
            return !display_.isEmpty();
        })) {
        return fail("weston did not start XWayland (see " + log + ")");
    }
    // Set only now, so weston itself started without them, while every program started later finds
    // its socket.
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
    // The exit code stays at -1 here and after a crash, so a caller that compares it with 0 needs
    // no separate check.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone; what it wrote until then is still collected
        // below.
        process.waitForFinished();
        result.err = program + " did not finish in time. ";
    } else if (process.exitStatus() == QProcess::NormalExit) {
        result.exitCode = process.exitCode();
    }
    result.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // Appended, so that the timeout message stays in front of what the tool said.
    result.err += QString::fromUtf8(process.readAllStandardError()).trimmed();
    return result;
}

std::unique_ptr<QProcess> XSession::launch(const QString& program, const QStringList& arguments,
                                           const QProcessEnvironment& extra) const {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = environment_;
    // The extra variables go in last and win over the session's own.
    for (const QString& key : extra.keys()) {
        environment.insert(key, extra.value(key));
    }
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments);
    // The process is returned whether or not it started. The caller owns it, and destroying a
    // QProcess kills a program that is still running.
    process->waitForStarted(kServerStartMs);
    return process;
}

QString XSession::waitForWindow(const QString& namePattern, int timeoutMs) const {
    QString window;
    waitUntil(timeoutMs, [&] {
        // The anchors make the pattern cover the whole name, but it remains a regular expression,
        // so special characters in a title need escaping. Of several matches the first line is
        // taken.
        window = run("xdotool", {"search", "--onlyvisible", "--name", "^" + namePattern + "$"})
                     .out.section('\n', 0, 0);
        return !window.isEmpty();
    });
    return window;
}

QString XSession::namedWindows() const {
    QStringList named;
    for (const QString& line : run("xwininfo", {"-root", "-tree"}).out.split('\n')) {
        if (line.contains('"') && !line.contains("(has no name)")) {
            named << line.trimmed();
        }
    }
    return named.isEmpty() ? QStringLiteral("(none)") : named.join("; ");
}

QRect XSession::clientGeometry(const QString& window) const {
    return absoluteGeometry(run("xwininfo", {"-id", window}).out);
}

QString XSession::parentOf(const QString& window, QString* root) const {
    // Each id ends at the first space, which cuts off the description that follows it. Both come
    // from the same output in the same notation, so callers can compare them as text.
    const QString info = run("xwininfo", {"-children", "-id", window}).out;
    if (root != nullptr) {
        *root = info.section("Root window id: ", 1).section(' ', 0, 0);
    }
    return info.section("Parent window id: ", 1).section(' ', 0, 0);
}

QRect XSession::frameGeometry(const QString& window) const {
    // Some window managers hold the client in a window inside their frame. Without a window
    // manager the window is its own frame.
    QString top = window;
    QString root;
    // Climbs until the next parent is the root. For a client in a holder in a frame, top moves
    // from client to holder to frame and stops there. An empty parent, as when the window has
    // vanished, ends the climb too.
    for (QString parent = parentOf(top, &root); !parent.isEmpty() && parent != root;
         parent = parentOf(top, &root)) {
        top = parent;
    }
    const QString topInfo = run("xwininfo", {"-id", top}).out;
    // xwininfo gives the outer corner, and the size inside the border.
    const int border = geometryValue(topInfo, "Border width");
    // The border counts on both sides: a width of 100 with a border of 2 becomes 104.
    const QRect topLevel = absoluteGeometry(topInfo).adjusted(0, 0, 2 * border, 2 * border);
    // The frame as the window manager draws it: the client grown by the extents it declares,
    // within the window that holds it (mutter's holds invisible borders for resizing too).
    const QStringList extents = run("xprop", {"-id", window, "-notype", "_NET_FRAME_EXTENTS"})
                                    .out.section('=', 1)
                                    .split(',', Qt::SkipEmptyParts);
    // Without a frame, or without four declared extents, there is nothing to grow the client by,
    // and the top-level window is the answer.
    if (top == window || extents.size() != 4) {
        return topLevel;
    }
    // The property lists left, right, top, bottom, while QMargins takes left, top, right, bottom,
    // hence the order 0, 2, 1, 3. With "1, 1, 24, 5" a client of 200x100 at (101, 124) grows to
    // 202x129 at (100, 100).
    const QMargins margins(extents[0].trimmed().toInt(), extents[2].trimmed().toInt(),
                           extents[1].trimmed().toInt(), extents[3].trimmed().toInt());
    return clientGeometry(window).marginsAdded(margins) & topLevel;
}

bool XSession::closeWindow(const QString& window, QProcess& program, int timeoutMs) const {
    // wmctrl's own result is not looked at; what counts is whether the program ends. With -i the
    // window is taken as an id rather than a title.
    run("wmctrl", {"-i", "-c", window});
    return program.waitForFinished(timeoutMs) && program.exitStatus() == QProcess::NormalExit &&
           program.exitCode() == 0;
}

QImage XSession::screenshot(const QString& step) {
    // Without an artefacts folder the picture goes into the session's temporary folder and
    // disappears with it.
    const QString folder = artefacts_.isEmpty() ? runtime_.path() : artefacts_;
    QDir().mkpath(folder);
    // The counter rises first and is padded to three digits, so the files start at 001 and sort in
    // the order they were taken.
    const QString file =
        QStringLiteral("%1/%2-%3.png").arg(folder).arg(++shot_, 3, 10, QChar('0')).arg(step);
    run("import", {"-window", "root", file});
    // One fixed pixel format, whatever the PNG held, lets tests compare pixels directly. If no
    // picture could be read, the image is null.
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

void XSession::click(const QPoint& screenPoint, int button) const {
    // One xdotool call does both in order, so the pointer is already at the point when the button
    // is pressed.
    run("xdotool", {"mousemove", QString::number(screenPoint.x()), QString::number(screenPoint.y()),
                    "click", QString::number(button)});
}

void XSession::keys(const QStringList& names) const {
    run("xdotool", QStringList{"key", "--delay", "30"} + names);
}

// The key stays down after xdotool has ended, so each call needs a matching keyUp().
void XSession::keyDown(const QString& name) const { run("xdotool", {"keydown", name}); }

void XSession::keyUp(const QString& name) const { run("xdotool", {"keyup", name}); }

XSession::Result XSession::probe(const QStringList& question) const {
    // Longer than the probe's own deadline for finding the program, so that it can say why.
    return run("/usr/bin/python3", QStringList{KLIKORA_ATSPI_PROBE} + question, 90000);
}

std::unique_ptr<QProcess> XSession::startProbe(const QStringList& question) const {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment_);
    process->start("/usr/bin/python3", QStringList{KLIKORA_ATSPI_PROBE} + question);
    const QDeadlineTimer deadline(90000);
    // Ends at the first full line, when the probe exits, or at the deadline. The process is
    // returned in each case, so a caller has to check that it is still running or has answered.
    while (!process->canReadLine() && process->state() != QProcess::NotRunning &&
           !deadline.hasExpired()) {
        process->waitForReadyRead(100);
    }
    // Taken out here so that only the answer is left for the caller to read.
    process->readLine();  // "listening"
    return process;
}

bool XSession::waitForProgress(int progress, int timeoutMs) const {
    return waitUntil(timeoutMs,
                     [&] { return probe({"progress"}).out == QString::number(progress); });
}

QRect XSession::box(const QString& answer) {
    const QStringList parts = answer.trimmed().split(' ');
    // "10 20 300 40" becomes a 300x40 rectangle at (10, 20). Any other number of parts, as in an
    // error message or an empty answer, gives the null rectangle.
    return parts.size() == 4
               ? QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt())
               : QRect();
}
