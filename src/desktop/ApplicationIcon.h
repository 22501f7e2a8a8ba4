// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace desktop {

// The program's icon: on Windows the resource MAINICON that Explorer shows for the file,
// elsewhere the same pixels compiled in.
QIcon applicationIcon();

}  // namespace desktop
