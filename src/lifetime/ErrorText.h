// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace lifetime {

// An error message as the error box shows it: a full stop is added where the last
// character comes after "." in character order (so none after ".", "!", "," or a blank).
QString messageWithFullStop(const QString& message);

}  // namespace lifetime
