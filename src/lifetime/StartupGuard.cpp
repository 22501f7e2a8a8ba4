// SPDX-License-Identifier: MIT
#include "StartupGuard.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

#include <cstdlib>
#include <thread>
#include <vector>

#include "StartupFailure.h"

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

[[noreturn]] void failStart(const QString& reason, const QString& qtFatalText = QString()) {
    tellStartFailure(reason, qtFatalText);
    std::_Exit(1);
}

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (std::this_thread::get_id() != guardedThread) {
        previousHandler(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        failStart(failureReason(text.section(u'\n', 0, 0)), text);
    }
    heldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

StartupGuard::StartupGuard() {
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
