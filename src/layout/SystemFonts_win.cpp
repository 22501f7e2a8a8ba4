// SPDX-License-Identifier: MIT
#include "SystemFonts.h"

#include "FontStandIns.h"

#include <qpa/qplatformfontdatabase.h>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>

#include <windows.h>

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

bool isBitmap(const TEXTMETRICW& metrics) {
    return !(metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE));
}

int characterHeight(const TEXTMETRICW& metrics) {
    return static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading);
}

// Qt takes a bitmap face's characters to be those from the first to the last that its text
// metrics name, as code points. Wine names them in the face's own code page (0x20 to 0xFF for
// the Russian MS Sans Serif), so Qt finds none of its Cyrillic letters there and sets them in
// other faces, with other letters' glyphs at some sizes.
bool qtFindsCyrillicIn(const TEXTMETRICW& metrics) {
    return metrics.tmFirstChar <= 0x0410 && metrics.tmLastChar >= 0x044F;
}

// Qt lists each size of a bitmap face by its cell height, then asks GDI for the size it
// matched as a character height: asked for 11 pixels of MS Sans Serif, it matched the 13-pixel
// cell, and GDI gave the next larger size, 16 high. So the size GDI draws is listed under its
// character height, and asked for by that. Qt reads a family's own sizes the first time it is
// asked about it; that comes first, or it would list them over this one.
void listDrawnSize(const MappedFont& font) {
    QFontDatabase::styles(font.face);
    QPlatformFontDatabase::registerFont(
        font.face, QString(), QString(), static_cast<QFont::Weight>(font.metrics.tmWeight),
        font.metrics.tmItalic ? QFont::StyleItalic : QFont::StyleNormal, QFont::Unstretched, false,
        false, characterHeight(font.metrics), !(font.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH),
        QSupportedWritingSystems(), nullptr);
}

}  // namespace

QFont windowFont(QFont base, const QString& family, int pixels) {
    // The layout's texts are Russian: its font is asked for in the character set that has
    // them, as on the system the layout was made for (there, the default). Asked for in the
    // system's own default, GDI gives a face without Cyrillic, and Qt set those letters in
    // another face with the first face's widths: the letters came out with gaps after them,
    // or other letters' glyphs.
    LOGFONTW request{};
    request.lfHeight = -pixels;
    request.lfCharSet = RUSSIAN_CHARSET;
    MappedFont font;
    if (family.size() < LF_FACESIZE) {
        family.toWCharArray(request.lfFaceName);
        font = mapped(request);
    }
    if (!font.face.isEmpty() && isBitmap(font.metrics) && !qtFindsCyrillicIn(font.metrics)) {
        // The system's face for dialog text in that character set stands in.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
            LOGFONTW dialog = metrics.lfMessageFont;
            dialog.lfHeight = -pixels;
            dialog.lfWidth = 0;
            dialog.lfCharSet = RUSSIAN_CHARSET;
            const MappedFont outline = mapped(dialog);
            if (!outline.face.isEmpty() && !isBitmap(outline.metrics)) {
                font = outline;
            }
        }
    }
    QString face = font.face;
    if (face.isEmpty()) {
        face = installedFamily(family);
    } else if (isBitmap(font.metrics)) {
        pixels = characterHeight(font.metrics);
        listDrawnSize(font);
    }
    base.setFamilies({face});
    base.setPixelSize(pixels);
    // GDI sets text without kerning, as the system's controls show it.
    base.setKerning(false);
    base.setHintingPreference(QFont::PreferFullHinting);
    base.setStyleStrategy(QFont::PreferNoShaping);
    return base;
}

void useSystemRoleFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        return;
    }
    // The default comes first: setting it clears the fonts Qt keeps for each kind of widget.
    const struct {
        const LOGFONTW& request;
        const char* widgetClass;  // nullptr: the default
    } roles[] = {
        {metrics.lfMessageFont, nullptr},    {metrics.lfMessageFont, "QMessageBox"},
        {metrics.lfMenuFont, "QMenu"},       {metrics.lfMenuFont, "QMenuBar"},
        {metrics.lfStatusFont, "QTipLabel"}, {metrics.lfStatusFont, "QStatusBar"},
    };
    for (const auto& role : roles) {
        const QString face = mapped(role.request).face;
        if (face.isEmpty()) {
            continue;
        }
        QFont font = role.widgetClass != nullptr ? QApplication::font(role.widgetClass)
                                                 : QApplication::font();
        font.setFamilies({face});
        // The height the system asks for, in whole pixels, rather than Qt's point size for it.
        if (role.request.lfHeight < 0) {
            font.setPixelSize(-role.request.lfHeight);
        }
        font.setKerning(false);
        font.setHintingPreference(QFont::PreferFullHinting);
        font.setStyleStrategy(QFont::PreferNoShaping);
        QApplication::setFont(font, role.widgetClass);
    }
}

}  // namespace layout
