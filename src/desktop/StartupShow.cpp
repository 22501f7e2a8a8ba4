// SPDX-License-Identifier: MIT
#include "StartupShow.h"

#include <QWidget>

#include "TaskbarEntry.h"

namespace desktop {
namespace {

// The show commands of the Windows API, so that the choice reads the same everywhere.
constexpr unsigned kShowMaximized = 3;      // SW_SHOWMAXIMIZED
constexpr unsigned kShowMinNoActivate = 7;  // SW_SHOWMINNOACTIVE

}  // namespace

StartupShow startupShowFromCommand(bool commandGiven, unsigned showCommand) {
    if (!commandGiven) {
        return StartupShow::AtItsPlace;
    }
    switch (showCommand) {
        case kShowMaximized:
            return StartupShow::Maximized;
        case kShowMinNoActivate:
            return StartupShow::MinimizedWithoutActivation;
        default:
            return StartupShow::AtItsPlace;
    }
}

void showMainWindow(QWidget& window, StartupShow how, TaskbarEntry& entry) {
    switch (how) {
        case StartupShow::Maximized:
            window.showMaximized();
            break;
        case StartupShow::MinimizedWithoutActivation:
            window.setAttribute(Qt::WA_ShowWithoutActivating);
            if (entry.startMinimized()) {
                window.show();
            } else {
                window.showMinimized();
            }
            break;
        case StartupShow::AtItsPlace:
            // Not show(): where the platform shows its windows full screen by default (the
            // browser's page), the window still opens at its place and size.
            window.showNormal();
            break;
    }
}

}  // namespace desktop
