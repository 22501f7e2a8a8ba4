// SPDX-License-Identifier: MIT
#include "TaskbarEntry.h"

#include <QWidget>

namespace lifetime {

// The main window keeps a taskbar button of its own, under its caption. (A hidden
// application window that owns the main window would carry the title instead; under Wine
// the main window's minimise box then left the program neither minimised nor shown, so it
// waits until that is solved.)
struct TaskbarEntry::Native {
    QWidget& window;
};

TaskbarEntry::TaskbarEntry(QWidget& mainWindow, const QString&) : native_(new Native{mainWindow}) {}

TaskbarEntry::~TaskbarEntry() = default;

void TaskbarEntry::show(StartupShow how) { showMainWindow(native_->window, how); }

}  // namespace lifetime
