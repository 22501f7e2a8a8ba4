// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

class QString;

namespace layout {

// The window's font (`base` with its family and size replaced) as the system draws the
// layout's request for `family` with a character height of `pixels`: in the face the system
// maps the request to (or, where the system maps nothing, the family's packaged stand-in),
// at the height it draws that face (a bitmap face has only a few sizes), and set as the
// system sets text.
QFont windowFont(QFont base, const QString& family, int pixels);

// Qt's fonts for the program's default text, menus, message boxes, tooltips and status bars
// become the fonts the system names for those roles, in the faces the system draws them with:
// where the system lacks a family it names, its font mapper draws a plain face of its choosing,
// where Qt would take the first family it knows (a decorative stand-in among them). Once, after
// the application object and before any widget.
void useSystemRoleFonts();

}  // namespace layout
