// SPDX-License-Identifier: MIT
#pragma once

namespace desktop {

// Makes a held key arrive as repeated presses with one release at the end, as on the classic
// desktop: holding Enter on a button clicks it again and again, holding Space clicks it once,
// when Space is let go. X11 otherwise sends each repeat as a release and a press, which Qt
// does not always tell from real ones. Where the window system marks repeats itself, there
// is nothing to change.
void repeatHeldKeysAsPresses();

}  // namespace desktop
