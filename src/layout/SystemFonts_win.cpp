// SPDX-License-Identifier: MIT
#include "SystemFonts.h"

#include <qpa/qplatformfontdatabase.h>
#include <QFont>
#include <QFontDatabase>
#include <QString>

#include <windows.h>

#include <optional>

namespace layout {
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

// A bitmap face as GDI's font mapper gives it for a character height; nothing for an outline
// face, or where the system lacks the family.
std::optional<MappedFont> mappedBitmapFace(const QString& family, int pixels) {
    if (family.size() >= LF_FACESIZE) {
        return std::nullopt;
    }
    LOGFONTW request{};
    request.lfHeight = -pixels;
    request.lfCharSet = DEFAULT_CHARSET;
    family.toWCharArray(request.lfFaceName);
    MappedFont font = mapped(request);
    const bool bitmap = !(font.metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE));
    if (!bitmap || font.face.compare(family, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    return font;
}

int characterHeight(const TEXTMETRICW& metrics) {
    return static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading);
}

}  // namespace

int drawnPixelSize(const QString& family, int pixels) {
    const std::optional<MappedFont> font = mappedBitmapFace(family, pixels);
    return font ? characterHeight(font->metrics) : pixels;
}

void matchQtToDrawnSize(const QString& family, int drawnPixels) {
    const std::optional<MappedFont> font = mappedBitmapFace(family, drawnPixels);
    if (!font) {
        return;
    }
    // Qt asks GDI for the size it matched as a character height, and lists each size of a
    // bitmap face by its cell height: asked for 11 pixels of MS Sans Serif, it matched the
    // 13-pixel cell, and GDI gave the next larger size, 16 high. The size GDI draws is listed
    // under its character height. Qt reads the family's own sizes the first time it is asked
    // about it; that comes first, or it would list them over this one.
    QFontDatabase::styles(font->face);
    QPlatformFontDatabase::registerFont(
        font->face, QString(), QString(), static_cast<QFont::Weight>(font->metrics.tmWeight),
        font->metrics.tmItalic ? QFont::StyleItalic : QFont::StyleNormal, QFont::Unstretched, false,
        false, characterHeight(font->metrics), !(font->metrics.tmPitchAndFamily & TMPF_FIXED_PITCH),
        QSupportedWritingSystems(), nullptr);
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

}  // namespace layout
