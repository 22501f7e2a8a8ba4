// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

#include <exception>

namespace lifetime {

// Thrown to abandon an operation without telling the user.
class OperationAborted : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The application object. An error escaping an event handler does not end the program: an
// aborted operation is dropped, any other error is shown in an error box and the event
// loop goes on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Reports the error being handled, as the event loop does: nothing for an aborted
    // operation, otherwise a critical box with OK, captioned with the application's title.
    // Call it from inside a catch block.
    static void reportCurrentError();
};

// While alive, a failure of the platform to start (no display, no usable platform plugin)
// prints one line and ends the process with exit code 1 instead of aborting with a core
// dump. Other messages of that phase are passed on when it ends.
class StartupGuard {
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;
};

}  // namespace lifetime
