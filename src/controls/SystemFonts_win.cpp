// SPDX-License-Identifier: MIT
#include "SystemFonts.h"

#include <qpa/qplatformfontdatabase.h>
#include <QFont>
#include <QFontDatabase>
#include <QString>

#include <windows.h>

namespace controls {
namespace {

// A font as GDI's font mapper picks it for a request: its face and its metrics.
struct MappedFont {
    QString face;
    TEXTMETRICW metrics{};
};

MappedFont mapped(const LOGFONTW& request) {
    MappedFont result;
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontIndirectW(&request);
    HGDIOBJ previous = SelectObject(screen, font);
    wchar_t face[LF_FACESIZE] = {};
    if (GetTextFaceW(screen, LF_FACESIZE, face) > 0) {
        result.face = QString::fromWCharArray(face);
    }
    GetTextMetricsW(screen, &result.metrics);
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return result;
}

void addResourceFont(const QString& path) {
    if (QFontDatabase::addApplicationFont(path) < 0) {
        qWarning("%s could not be added", qPrintable(path));
    }
}

}  // namespace

void addBundledFonts() {
    static const bool added = [] {
        for (const char* file :
             {"Blankenburg_UNZ1A.ttf", "TriodPostnaja.ttf", "DancingScript-Regular.otf"}) {
            addResourceFont(QStringLiteral(":/fonts/") + QLatin1String(file));
        }
        return true;
    }();
    Q_UNUSED(added);
}

int systemPixelSize(const QString& family, int pixels) {
    LOGFONTW request{};
    request.lfHeight = -pixels;
    request.lfCharSet = DEFAULT_CHARSET;
    if (family.size() >= LF_FACESIZE) {
        return pixels;
    }
    family.toWCharArray(request.lfFaceName);
    const MappedFont font = mapped(request);
    const bool bitmap = !(font.metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE));
    if (!bitmap || font.face.compare(family, Qt::CaseInsensitive) != 0) {
        return pixels;
    }
    // Qt lists each size of a bitmap face by its cell height, then asks GDI for the size
    // it matched as a character height: the next larger size comes back (MS Sans Serif at
    // 11 pixels was drawn 16 high). Qt is told the size GDI picks under the character
    // height Qt will ask for, and asked for that.
    const int characterHeight =
        static_cast<int>(font.metrics.tmHeight - font.metrics.tmInternalLeading);
    QFontDatabase::styles(family);  // Qt lists the family's own sizes first
    QPlatformFontDatabase::registerFont(
        font.face, QString(), QString(), static_cast<QFont::Weight>(font.metrics.tmWeight),
        font.metrics.tmItalic ? QFont::StyleItalic : QFont::StyleNormal, QFont::Unstretched, false,
        false, characterHeight, !(font.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH),
        QSupportedWritingSystems(), nullptr);
    return characterHeight;
}

QFont statusBarFont(const QFont& systemFont) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        return systemFont;
    }
    // Where the system lacks the family it names, its font mapper draws the status bar
    // with a plain face of its choosing; Qt would take the first family it knows.
    const QString face = mapped(metrics.lfStatusFont).face;
    if (face.isEmpty()) {
        return systemFont;
    }
    QFont font = systemFont;
    font.setFamilies({face});
    return font;
}

}  // namespace controls
