// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace lifetime {

// An error message as the error box shows it: a full stop is added where the last
// character comes after "." in character order (so none after ".", "!", "," or a blank).
QString messageWithFullStop(const QString& message);

// The application's title: the program file's name without its folder and without
// everything from its first full stop on, every letter after the first in lower case
// ("/usr/games/klikora" -> "klikora", "C:/Games/KLIKORA.EXE" -> "Klikora").
QString applicationTitle(const QString& programFilePath);

}  // namespace lifetime
