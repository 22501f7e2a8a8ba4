/*
 * Builds on Qt's "Windows" style and overrides one metric, passing the others through.
 */
#include "ClassicStyle.h"

#include <QStyleFactory>

namespace platform {

// QProxyStyle takes ownership of the created base style.
ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

int ClassicStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    if (metric == PM_SliderControlThickness) {
        return 20;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

}  // namespace platform
