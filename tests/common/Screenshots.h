// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>

// Reading what a screenshot or a grabbed widget shows.
namespace screenshots {

// Red, green and blue summed: which of two greys is lighter.
inline int brightness(QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel); }

// The share of pixels two pictures of the same size have in common; 0 for any other.
inline double sameFraction(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) {
        return 0;
    }
    int same = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            same += a.pixel(x, y) == b.pixel(x, y) ? 1 : 0;
        }
    }
    return double(same) / (a.width() * a.height());
}

// The bounding box of the pixels that differ inside the area given.
inline QRect changedRegion(const QImage& before, const QImage& after, const QRect& area) {
    QRect changed;
    const QRect inside = area.intersected(before.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

}  // namespace screenshots
