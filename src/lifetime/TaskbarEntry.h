// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

#include "StartupShow.h"

class QWidget;

namespace lifetime {

// The program as the desktop lists it: its taskbar button carries the application's title,
// while the main window's caption stands only in the window's title bar.
// On Windows, as classic programs did, a hidden application window owns the main window and
// has the taskbar button: minimising the main window minimises the application, restoring
// the application brings the main window back, and activating it activates the main window.
// On X11 the main window's icon name is the title; taskbars and icon boxes show it.
class TaskbarEntry {
public:
    TaskbarEntry(QWidget& mainWindow, const QString& applicationTitle);
    ~TaskbarEntry();
    TaskbarEntry(const TaskbarEntry&) = delete;
    TaskbarEntry& operator=(const TaskbarEntry&) = delete;

    // Shows the main window as the start-up asked (see showMainWindow()).
    void show(StartupShow how);

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace lifetime
