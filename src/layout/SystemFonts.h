// SPDX-License-Identifier: MIT
#pragma once

class QFont;
class QString;

namespace layout {

// The character height, in pixels, at which the system draws the family when asked for
// `pixels`: a bitmap face has only a few sizes, and the system picks one of them.
int drawnPixelSize(const QString& family, int pixels);

// Makes Qt draw the family at that height when asked for it, as the system does. Qt lists a
// bitmap face's sizes by their cell height and would pick a larger one.
void matchQtToDrawnSize(const QString& family, int drawnPixels);

// The status bar's font as the system names it, in the family the system draws it with.
QFont statusBarFont(const QFont& systemFont);

}  // namespace layout
