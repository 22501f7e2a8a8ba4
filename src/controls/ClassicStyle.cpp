// SPDX-License-Identifier: MIT
#include "ClassicStyle.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace controls {
namespace {

// Paints a horizontal slider in two passes: a sunken channel first, then the remaining parts by
// the base style on top. The thickness given by pixelMetric() sets the thumb's extent across the
// channel, and the channel is placed from the thumb's rectangle. Other controls, and vertical
// sliders, are painted by the base style alone.
constexpr int kThumbLength = 20;
constexpr int kChannelHeight = 8;

}  // namespace

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

int ClassicStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    if (metric == PM_SliderControlThickness) {
        return kThumbLength;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void ClassicStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_Slider || slider == nullptr || slider->orientation != Qt::Horizontal ||
        !(slider->subControls & SC_SliderGroove)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The channel runs between the thumb's centres at either end, level with the thumb's
    // square part, sunken and white.
    const QRect groove = subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
    const QRect thumb = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
    // Half the thumb's width is left out as its point: a thumb 11 wide and 20 high at top 0 gives
    // (20 - 5) / 2 = 7, so the channel starts at 3.
    const int square = thumb.top() + (thumb.height() - thumb.width() / 2) / 2;
    const QRect channel(groove.left() + thumb.width() / 2, square - kChannelHeight / 2,
                        groove.width() - thumb.width(), kChannelHeight);
    qDrawWinPanel(painter, channel, slider->palette, true, &slider->palette.brush(QPalette::Base));

    QStyleOptionSlider rest(*slider);
    // With the groove still requested, the base style would paint its own over the channel.
    rest.subControls &= ~SC_SliderGroove;
    QProxyStyle::drawComplexControl(control, &rest, painter, widget);
}

}  // namespace controls
