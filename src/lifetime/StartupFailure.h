// SPDX-License-Identifier: MIT
#pragma once

class QString;

namespace lifetime {

// Tells the user that the program cannot start, and why: one line on the standard error
// stream, and on Windows, where a program started from Explorer has no console, an error box
// captioned with the application's title as well. `qtFatalText` is Qt's own fatal message
// where the failure is Qt's (empty where it is ours): where Qt has shown a box of its own,
// a second one would only repeat it.
void tellStartFailure(const QString& reason, const QString& qtFatalText);

}  // namespace lifetime
