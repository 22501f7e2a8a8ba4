// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace desktop {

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

    // Before the main window is first shown: where the application rather than its main
    // window is what minimises (Windows), starts the application minimised and returns
    // true; the main window, shown, then appears when the application is restored.
    // Elsewhere it returns false, and the main window itself is shown minimised.
    bool startMinimized();

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

}  // namespace desktop
