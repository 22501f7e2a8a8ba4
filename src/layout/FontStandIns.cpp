// SPDX-License-Identifier: MIT
#include "FontStandIns.h"

#include "BundledFonts.h"

#include <QFontDatabase>
#include <QHash>

namespace layout {

QString installedFamily(const QString& family) {
    static const QHash<QString, QString> standIns{
        // DejaVu Sans at 11 pixels measures 13, like the design font, so the layout keeps
        // its size.
        {QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("Blackletter686 BT"), QStringLiteral("Blankenburg_UNZ1A")},
        {QStringLiteral("Diamond Gothic"), QStringLiteral("Blankenburg_UNZ1A")},
        // A display face with full Cyrillic: "Издатель :" must not fall back letter by letter.
        {QStringLiteral("GothicRus"), QStringLiteral("TriodPostnaja")},
        {QStringLiteral("Shelley-AllegroScript"), QStringLiteral("Dancing Script")},
    };
    addBundledFonts();
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(family)) {
        return family;
    }
    const QString standIn = standIns.value(family);
    return !standIn.isEmpty() && installed.contains(standIn) ? standIn : family;
}

}  // namespace layout
