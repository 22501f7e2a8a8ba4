// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A private X session for tests of real programs, as a user's desktop has it: an Xvfb of its
// own (its number chosen by the server with -displayfd, so that two runs never meet), a
// window manager, the accessibility bus, and the desktop's resolution in the X resources.
// Or a Wayland session: a headless weston with XWayland beside it.
// Everything it starts ends with it. The session bus is the caller's (run the test under
// dbus-run-session). Every wait is bounded; every failure keeps what the tools said.
class XSession {
public:
    struct Options {
        // The window manager, by its program: openbox, xfwm4, icewm, fluxbox, kwin_x11 or mutter
        // (as an X11 window manager); empty for none.
        QString windowManager = QStringLiteral("openbox");
        bool accessibility = true;  // the AT-SPI bus, and Qt programs joining it
        int dpi = 0;                // Xft.dpi in the X resources, as desktops set it; 0: none
        QSize screen{1024, 768};
        bool wayland = false;  // weston (which is the window manager) and XWayland
    };

    struct Result {
        int exitCode = -1;  // -1: did not finish, or crashed
        QString out;
        QString err;
        QString describe() const;  // for failure messages
    };

    XSession();
    explicit XSession(const Options& options);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the server and the rest; false with error() set where something did not come up.
    bool start();
    QString error() const { return error_; }
    QString display() const { return display_; }

    // The environment a program of the session's user gets: DISPLAY, XDG_RUNTIME_DIR, no
    // Wayland, and (with accessibility) Qt joining the AT-SPI bus.
    QProcessEnvironment environment() const { return environment_; }

    // Runs a tool to its end (at most timeoutMs) in the session's environment.
    Result run(const QString& program, const QStringList& arguments, int timeoutMs = 30000) const;

    // Starts a program in the session; its output is forwarded to the test's own.
    std::unique_ptr<QProcess> launch(const QString& program, const QStringList& arguments,
                                     const QProcessEnvironment& extra = {}) const;

    // The first visible top-level window whose name matches the pattern exactly, waited for
    // up to timeoutMs; empty if none came.
    QString waitForWindow(const QString& namePattern, int timeoutMs = 20000) const;
    // Every named window on the screen with its id and geometry, for failure messages.
    QString namedWindows() const;

    // The window with its frame (the top-level window that the window manager holds it in),
    // and the client area, both in screen pixels.
    QRect frameGeometry(const QString& window) const;
    QRect clientGeometry(const QString& window) const;

    // Closes a window as the user does through the window manager, and waits for its
    // program to end; true when it ended by itself with exit code 0.
    bool closeWindow(const QString& window, QProcess& program, int timeoutMs = 15000) const;

    // The whole screen; kept as artefactsDir/NNN-step.png where artefactsDir is set.
    QImage screenshot(const QString& step);
    void setArtefactsDir(const QString& dir) { artefacts_ = dir; }

    // X input, as xdotool sends it.
    void click(const QPoint& screenPoint, int button = 1) const;
    void keys(const QStringList& names) const;
    void keyDown(const QString& name) const;
    void keyUp(const QString& name) const;

    // Asks tests/e2e/atspi_probe.py about the running Klikora, as a screen reader would.
    Result probe(const QStringList& question) const;
    // Starts the probe on a question it answers once something happens (atspi_probe.py menu),
    // and returns once it listens; its answer is on its standard output when it ends.
    std::unique_ptr<QProcess> startProbe(const QStringList& question) const;
    // Waits until the probe reads this value on the progress scale; false if it did not
    // within timeoutMs.
    bool waitForProgress(int progress, int timeoutMs = 10000) const;
    // Polls until ready() holds; false if it did not within timeoutMs.
    bool waitUntil(int timeoutMs, const std::function<bool()>& ready) const;
    // The probe's answer "x y width height" as a rectangle; null where it gave none.
    static QRect box(const QString& answer);

private:
    bool fail(const QString& what);
    bool startXvfb();
    bool startWeston();
    bool startWindowManager();
    std::unique_ptr<QProcess> startServer(const QString& program, const QStringList& arguments,
                                          const QProcessEnvironment& environment = {});
    // The window's parent and the root window, as xwininfo names them; empty if it has none.
    QString parentOf(const QString& window, QString* root = nullptr) const;

    Options options_;
    QTemporaryDir runtime_;
    QProcessEnvironment environment_;
    QString display_;
    QString error_;
    QString artefacts_;
    int shot_ = 0;
    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> accessibility_;
    std::unique_ptr<QProcess> windowManager_;
};
