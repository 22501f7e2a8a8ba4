// SPDX-License-Identifier: MIT
#include "SettingsChanges.h"

namespace desktop {

// X11 and Wayland keep the locale in the process's environment, fixed for its life.
void forwardSettingsChanges(QWidget*) {}

}  // namespace desktop
