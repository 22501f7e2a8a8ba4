// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace desktop {

// How the program was asked to show its main window when it was started.
enum class StartupShow { AtItsPlace, Maximized, MinimizedWithoutActivation };

// From the start-up information's show command: maximised for SW_SHOWMAXIMIZED,
// minimised for SW_SHOWMINNOACTIVE, at its place for any other or where none was given.
StartupShow startupShowFromCommand(bool commandGiven, unsigned showCommand);

// What the launcher asked for this process; on systems without such a request, always
// AtItsPlace.
StartupShow startupShowRequest();

class TaskbarEntry;

// Shows the main window as asked; minimised, through the program's taskbar entry.
void showMainWindow(QWidget& window, StartupShow how, TaskbarEntry& entry);

}  // namespace desktop
