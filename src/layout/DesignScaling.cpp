// SPDX-License-Identifier: MIT
#include "DesignScaling.h"

#include "FontStandIns.h"
#include "SystemFonts.h"

#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QVariant>
#include <QWidget>

namespace layout {
namespace {

// Turns design pixels into screen sizes: fonts are set first, then the height of the window font's
// text gives the one ratio by which places, sizes and own fonts are scaled.
int designFontHeight(const QWidget* widget) {
    return widget->property(kFontPixelHeightProperty).toInt();
}

void setFont(QWidget* widget, const QString& family, int pixels) {
    QFont font = widget->font();
    font.setFamilies({family});
    font.setPixelSize(pixels);
    widget->setFont(font);
}

}  // namespace

int mulDivRounded(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long twice = 2 * product;
    // Negative values are rounded by their magnitude: 3 * 1 / 2 gives 2, -3 * 1 / 2 gives -2. The
    // denominator must be positive.
    const long long rounded = twice >= 0 ? (twice + denominator) / (2LL * denominator)
                                         : -((-twice + denominator) / (2LL * denominator));
    return static_cast<int>(rounded);
}

void applyWindowFont(QWidget* window, const QString& family, int designPixels, double dpi) {
    window->setFont(windowFont(window->font(), family, qRound(designPixels * dpi / kDesignDpi)));
}

void applyOwnFont(QWidget* control) {
    setFont(control, installedFamily(control->font().family()), designFontHeight(control));
}

int windowTextHeight(const QWidget* window) { return QFontMetrics(window->font()).height(); }

void scaleLayout(const QList<QWidget*>& controls, const QList<QWidget*>& ownFontControls,
                 int textHeight, double dpi) {
    if (textHeight == kDesignTextHeight) {
        return;
    }
    const auto scale = [textHeight](int value) {
        return mulDivRounded(value, textHeight, kDesignTextHeight);
    };
    for (QWidget* control : controls) {
        const QRect g = control->geometry();
        const int left = scale(g.x());
        // Edges are scaled, not sizes, so touching controls still touch: at text height 16, x 10
        // and width 15 become 12 and 31 - 12 = 19.
        const int top = scale(g.y());
        control->setGeometry(left, top, scale(g.x() + g.width()) - left,
                             scale(g.y() + g.height()) - top);
    }
    for (QWidget* control : ownFontControls) {
        QFont font = control->font();
        // Needs the pixel size applyOwnFont set; a font sized in points reports -1. At 96 dpi, 16
        // pixels are 12 points, which text height 16 makes 15.
        const int points = qRound(font.pixelSize() * 72.0 / dpi);
        font.setPointSize(scale(points));
        control->setFont(font);
    }
}

}  // namespace layout
