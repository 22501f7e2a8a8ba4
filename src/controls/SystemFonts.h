// SPDX-License-Identifier: MIT
#pragma once

class QFont;
class QString;

namespace controls {

// Makes the stand-ins for the layout's decorative fonts known to the program where the
// system itself may lack them (Windows: they are carried inside the program file). Once.
void addBundledFonts();

// The pixel size to ask for so that the family is drawn at the size the system gives it
// for a height of `pixels` (a bitmap face has only a few sizes).
int systemPixelSize(const QString& family, int pixels);

// The status bar's font as the system names it, in the family the system draws it with.
QFont statusBarFont(const QFont& systemFont);

}  // namespace controls
