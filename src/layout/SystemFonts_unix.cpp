// SPDX-License-Identifier: MIT
#include "SystemFonts.h"

#include "FontStandIns.h"

#include <QStringList>

namespace layout {

// The desktop's fonts are outline fonts, drawn at any size Qt asks for; a missing family is
// asked for in its packaged stand-in.
QFont windowFont(QFont base, const QString& family, int pixels) {
    base.setFamilies({installedFamily(family)});
    base.setPixelSize(pixels);
    return base;
}

// Qt's platform theme has the desktop's own fonts for each role already.
void useSystemRoleFonts() {}

}  // namespace layout
