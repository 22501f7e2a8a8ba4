// SPDX-License-Identifier: MIT
#include "Application.h"

#include <QByteArray>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "ErrorText.h"

namespace lifetime {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    // An error thrown from a slot unwinds through Qt's own frames, and Qt is built without
    // exception cleanup: the loop goes on, but what those frames held is not freed (about
    // 258 bytes per error, measured with Debian's Qt 6.4).
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentError();
    }
    return false;
}

void Application::reportCurrentError() {
    QString message;
    try {
        throw;
    } catch (const OperationAborted&) {
        return;
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    QMessageBox::critical(nullptr, applicationTitle(QCoreApplication::applicationFilePath()),
                          messageWithFullStop(message), QMessageBox::Ok);
}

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

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (std::this_thread::get_id() != guardedThread) {
        previousHandler(type, context, text);
        return;
    }
    const QByteArray category = context.category != nullptr ? context.category : "";
    if (type == QtFatalMsg) {
        QString reason = text.section(u'\n', 0, 0);
        for (const HeldMessage& held : heldMessages) {
            if (held.category.startsWith("qt.qpa")) {
                reason = held.text;
                break;
            }
        }
        std::fprintf(stderr, "klikora: cannot start: %s\n", reason.toLocal8Bit().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, category, text});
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

}  // namespace lifetime
