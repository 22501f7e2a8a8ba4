// SPDX-License-Identifier: MIT
#include "TaskbarPreview.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace desktop {
namespace {

// Both pictures end here: a null image, as a failed grab or scaling leaves it, becomes a null
// handle.
HBITMAP bitmap(const QImage& image) {
    if (image.isNull()) {
        return nullptr;
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied).toHBITMAP();
}

}  // namespace

HBITMAP thumbnailBitmap(QWidget& window, QSize limit) {
    // A limit with a zero or negative side returns before the window is rendered.
    if (limit.isEmpty()) {
        return nullptr;
    }
    const QImage picture = window.grab().toImage();
    return bitmap(picture.scaled(limit, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

HBITMAP livePreviewBitmap(QWidget& window) { return bitmap(window.grab().toImage()); }

}  // namespace desktop
