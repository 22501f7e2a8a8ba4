// SPDX-License-Identifier: MIT
#pragma once

#include <QProxyStyle>

namespace controls {

// Qt's "Windows" style, the classic look of the old desktop controls, with the classic
// trackbar: a thumb of fixed length (20 pixels across the channel) and the wide white
// channel of a trackbar that can show a selection range (none is shown).
class ClassicStyle : public QProxyStyle {
    Q_OBJECT
public:
    ClassicStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
};

}  // namespace controls
