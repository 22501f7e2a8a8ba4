// SPDX-License-Identifier: MIT
#include "SystemFonts.h"

#include <QFont>

namespace layout {

// Outline fonts are drawn at any size Qt asks for, and Qt's system fonts are the desktop's.
int drawnPixelSize(const QString&, int pixels) { return pixels; }

void matchQtToDrawnSize(const QString&, int) {}

QFont statusBarFont(const QFont& systemFont) { return systemFont; }

}  // namespace layout
