// SPDX-License-Identifier: MIT
#include "BundledFonts.h"

#include <QDirIterator>
#include <QFontDatabase>

namespace layout {

void addBundledFonts() {
    static const bool added = [] {
        // The build's list of fonts is the one list: whatever it put in the resources.
        QDirIterator fonts(QStringLiteral(":/fonts"), QDir::Files);
        while (fonts.hasNext()) {
            const QString path = fonts.next();
            if (QFontDatabase::addApplicationFont(path) < 0) {
                qWarning("%s could not be added", qPrintable(path));
            }
        }
        return true;
    }();
    Q_UNUSED(added);
}

}  // namespace layout
