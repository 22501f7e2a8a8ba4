// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

class QString;

class QWidget;

namespace layout {

// Layouts are drawn at 96 pixels per inch for a window font whose text is 13 pixels high.
constexpr int kDesignDpi = 96;
constexpr int kDesignTextHeight = 13;

// The dynamic property by which the layout gives a control's own font its height in design
// pixels (the layout format knows only point sizes); read by applyOwnFont.
constexpr char kFontPixelHeightProperty[] = "fontPixelHeight";

// value * numerator / denominator, rounded to the nearest whole number (halves away from 0).
int mulDivRounded(int value, int numerator, int denominator);

// Gives the window its font at the screen's resolution: designPixels times dpi / 96, in
// family or its installed stand-in, at the size the system draws for that height. Set
// before the controls exist, they inherit it.
void applyWindowFont(QWidget* window, const QString& family, int designPixels, double dpi);

// Gives a control with its own font that font at its design height, in the family the
// layout names or its installed stand-in.
void applyOwnFont(QWidget* control);

// The height of the text in the window's font: the measure the layout is scaled by.
int windowTextHeight(const QWidget* window);

// Scales each control's place and size by textHeight / 13 (each edge rounded) and the
// point size of each own font likewise, rounded to a whole point. Nothing changes when
// textHeight is 13.
void scaleLayout(const QList<QWidget*>& controls, const QList<QWidget*>& ownFontControls,
                 int textHeight, double dpi);

}  // namespace layout
