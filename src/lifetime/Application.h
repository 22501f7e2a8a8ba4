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
// aborted operation is dropped, any other error is shown in an error box and the event loop
// goes on.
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

}  // namespace lifetime
