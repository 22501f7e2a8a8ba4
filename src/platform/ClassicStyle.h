#pragma once

#include <QProxyStyle>

namespace platform {

// Qt's "Windows" style, the classic look of the old desktop controls, with the trackbar
// thumb of the classic fixed length (20 pixels across the channel).
class ClassicStyle : public QProxyStyle {
    Q_OBJECT
public:
    ClassicStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

}  // namespace platform
