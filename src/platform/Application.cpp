/*
 * Keeps the event loop going after an exception and turns a fatal Qt message during start-up into
 * one line on standard error. What escapes an event handler goes from notify to
 * reportCurrentError, which rethrows it to learn its type. While a StartupGuard lives, its message
 * handler holds Qt's messages in a list shared by the file; the destructor replays them, unless a
 * fatal one has ended the process first.
 */
#include "Application.h"

#include <QByteArray>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ErrorText.h"

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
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
// while a StartupGuard is alive, before any window exists.
QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage> heldMessages;

void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QByteArray category = context.category != nullptr ? context.category : "";
    if (type == QtFatalMsg) {
        QString reason = text.section(u'\n', 0, 0);
        // The earliest held platform message wins; the fatal text's own first line serves only
        // where there is none.
        for (const HeldMessage& held : heldMessages) {
            if (held.category.startsWith("qt.qpa")) {
                reason = held.text;
                break;
            }
        }
        std::fprintf(stderr, "klikora: cannot start: %s\n", reason.toLocal8Bit().constData());
        std::fflush(stderr);
        // Ends the process at once, without static destructors or atexit handlers; after a return
        // Qt would abort.
        std::_Exit(1);
    }
    heldMessages.push_back({type, category, text});
}

}  // namespace

StartupGuard::StartupGuard() { previousHandler = qInstallMessageHandler(startupMessageHandler); }

StartupGuard::~StartupGuard() {
    // The old handler goes back first: a message logged during the replay would otherwise grow the
    // list while the loop walks it.
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.constData());
        previousHandler(held.type, context, held.text);
    }
    heldMessages.clear();
}

}  // namespace platform
