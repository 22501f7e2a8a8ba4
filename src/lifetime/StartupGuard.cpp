// SPDX-License-Identifier: MIT
#include "StartupGuard.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ErrorText.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace lifetime {
namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// A message handler is a plain function, so what it collects lives here; it is used only
// while a StartupGuard is alive, before any window exists. Only the thread that made the
// guard touches the list: Qt's own threads (the X event reader) may already be running.
QtMessageHandler previousHandler = nullptr;
std::thread::id guardedThread;
std::vector<HeldMessage> heldMessages;

// What the platform said went wrong, in words a user can act on where we know better.
QString failureReason(const QString& fallback) {
    for (const HeldMessage& held : heldMessages) {
        if (held.category == "qt.qpa.xcb" && held.text.startsWith("could not connect to display")) {
            const QString display = qEnvironmentVariable("DISPLAY");
            if (display.isEmpty()) {
                return QStringLiteral(
                    "DISPLAY is not set, so there is no X display to open the "
                    "window on");
            }
            return QStringLiteral(
                       "cannot open the X display \"%1\": is the X server running, "
                       "and may this user connect to it?")
                .arg(display);
        }
        if (held.category.startsWith("qt.qpa")) {
            return held.text;
        }
    }
    return fallback;
}

#ifdef Q_OS_WIN
// The application's title, from the program file as Windows started it.
QString programTitle() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return applicationTitle(QString::fromStdWString(path).replace(u'\\', u'/'));
}

// Where no platform plugin starts, Qt for Windows shows a box of its own before it gives up,
// when the program has no console; a second box would only repeat it.
bool qtShowedItsBox(const QString& fatalText) {
    return fatalText.startsWith(
               u"This application failed to start because no Qt platform plugin") &&
           GetConsoleWindow() == nullptr;
}
#endif

[[noreturn]] void failStart(const QString& reason, bool alreadyShown = false) {
    std::fprintf(stderr, "klikora: cannot start: %s\n", reason.toLocal8Bit().constData());
    std::fflush(stderr);
#ifdef Q_OS_WIN
    // A program started from Explorer has no console: the user sees a box or nothing. Qt may
    // not be up, so the box is the system's own.
    if (!alreadyShown) {
        const QString text = messageWithFullStop(QStringLiteral("Cannot start: %1").arg(reason));
        const QString title = programTitle();
        MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()),
                    reinterpret_cast<const wchar_t*>(title.utf16()), MB_OK | MB_ICONERROR);
    }
#else
    Q_UNUSED(alreadyShown)
#endif
    std::_Exit(1);
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (std::this_thread::get_id() != guardedThread) {
        previousHandler(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
#ifdef Q_OS_WIN
        failStart(failureReason(text.section(u'\n', 0, 0)), qtShowedItsBox(text));
#else
        failStart(failureReason(text.section(u'\n', 0, 0)));
#endif
    }
    heldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

StartupGuard::StartupGuard() {
#ifdef Q_OS_WIN
    // Qt captions its own boxes with the application's name: the title, as ours are.
    QCoreApplication::setApplicationName(programTitle());
#endif
    guardedThread = std::this_thread::get_id();
    previousHandler = qInstallMessageHandler(startupMessageHandler);
}

StartupGuard::~StartupGuard() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        previousHandler(held.type, context, held.text);
    }
    heldMessages.clear();
}

void StartupGuard::requireScreen() const {
    if (QGuiApplication::primaryScreen() == nullptr) {
        failStart(failureReason(QStringLiteral("the platform \"%1\" has no screen to show the "
                                               "window on")
                                    .arg(QGuiApplication::platformName())));
    }
}

}  // namespace lifetime
