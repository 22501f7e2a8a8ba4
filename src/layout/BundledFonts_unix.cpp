// SPDX-License-Identifier: MIT
#include "BundledFonts.h"

namespace layout {

// The stand-ins are packaged fonts, installed beside the program: nothing to add.
void addBundledFonts() {}

}  // namespace layout
