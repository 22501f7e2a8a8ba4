// SPDX-License-Identifier: MIT
#include "BundledFonts.h"

#include <QFontDatabase>
#include <QString>

#include "BundledFontList.h"

namespace layout {

void addBundledFonts() {
    static const bool added = [] {
        // The build's list of the fonts it put in the resources, the one list of them.
        for (const char* name : kBundledFonts) {
            const QString path = QStringLiteral(":/fonts/") + QLatin1String(name);
            if (QFontDatabase::addApplicationFont(path) < 0) {
                qWarning("%s could not be added", qPrintable(path));
            }
        }
        return true;
    }();
    Q_UNUSED(added);
}

}  // namespace layout
