// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace lifetime {

// How the program was asked to show its main window when it was started.
enum class StartupShow { AtItsPlace, Maximized, MinimizedWithoutActivation };

// From the start-up information's show command: maximised for SW_SHOWMAXIMIZED,
// minimised for SW_SHOWMINNOACTIVE, at its place for any other or where none was given.
StartupShow startupShowFromCommand(bool commandGiven, unsigned showCommand);

// What the launcher asked for this process; on systems without such a request, always
// AtItsPlace.
StartupShow startupShowRequest();

// Shows the main window as asked.
void showMainWindow(QWidget& window, StartupShow how);

}  // namespace lifetime
