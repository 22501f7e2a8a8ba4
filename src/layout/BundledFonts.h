// SPDX-License-Identifier: MIT
#pragma once

namespace layout {

// Makes the stand-ins for the layout's decorative fonts known to the program where the
// system itself lacks them: where the program carries them inside (the build puts them in
// its resources under :/fonts), they are added to its fonts, once. Elsewhere they are the
// system's own packaged fonts, and there is nothing to add.
void addBundledFonts();

}  // namespace layout
