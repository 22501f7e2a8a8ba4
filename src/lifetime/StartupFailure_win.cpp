// SPDX-License-Identifier: MIT
#include "StartupFailure.h"

#include <QCoreApplication>
#include <QString>

#include <windows.h>

#include <cstdio>

#include "ErrorText.h"

namespace lifetime {
namespace {

// Where no platform plugin starts, Qt for Windows shows a box of its own before it gives up,
// when the program has no console.
bool qtShowedItsBox(const QString& qtFatalText) {
    return qtFatalText.startsWith(
               u"This application failed to start because no Qt platform plugin") &&
           GetConsoleWindow() == nullptr;
}

}  // namespace

void tellStartFailure(const QString& reason, const QString& qtFatalText) {
    std::fprintf(stderr, "klikora: cannot start: %s\n", reason.toLocal8Bit().constData());
    std::fflush(stderr);
    if (qtShowedItsBox(qtFatalText)) {
        return;
    }
    // Qt may not be up, so the box is the system's own. The application's name is its title,
    // set before anything could fail.
    const QString text = messageWithFullStop(QStringLiteral("Cannot start: %1").arg(reason));
    const QString title = QCoreApplication::applicationName();
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()),
                reinterpret_cast<const wchar_t*>(title.utf16()), MB_OK | MB_ICONERROR);
}

}  // namespace lifetime
