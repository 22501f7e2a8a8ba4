// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace lifetime {

// The application's title: the program file's name without its folder and without
// everything from its first full stop on, every letter after the first in lower case
// ("/usr/games/klikora" -> "klikora", "C:/Games/KLIKORA.EXE" -> "Klikora"). It names the
// program in the taskbar and captions its error boxes; the window's caption is another text.
QString applicationTitle(const QString& programFilePath);

// The running program's file, as the system names it; where it names none (the browser's
// page, whose module is no file), the name the program was started by. After the
// application object.
QString programFilePath();

}  // namespace lifetime
