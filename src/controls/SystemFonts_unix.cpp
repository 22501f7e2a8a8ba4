// SPDX-License-Identifier: MIT
#include "SystemFonts.h"

#include <QFont>

namespace controls {

// The packaged fonts are installed beside the program: nothing to add.
void addBundledFonts() {}

int systemPixelSize(const QString&, int pixels) { return pixels; }

QFont statusBarFont(const QFont& systemFont) { return systemFont; }

}  // namespace controls
