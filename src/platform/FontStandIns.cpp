#include "FontStandIns.h"

#include <QFont>

namespace platform {

void installFontStandIns() {
    // DejaVu Sans at 11 pixels measures 13, like the design font, so the layout keeps its size.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Blackletter686 BT"),
                              QStringLiteral("Blankenburg_UNZ1A"));
    QFont::insertSubstitution(QStringLiteral("Diamond Gothic"), QStringLiteral("Blankenburg_UNZ1A"));
    // A display face with full Cyrillic: "Издатель :" must not fall back letter by letter.
    QFont::insertSubstitution(QStringLiteral("GothicRus"), QStringLiteral("TriodPostnaja"));
    QFont::insertSubstitution(QStringLiteral("Shelley-AllegroScript"),
                              QStringLiteral("Dancing Script"));
}

}  // namespace platform
