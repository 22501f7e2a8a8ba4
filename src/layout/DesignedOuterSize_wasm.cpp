// SPDX-License-Identifier: MIT
#include "DesignedOuterSize.h"

#include <QMargins>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace layout {

void keepDesignedOuterSize(QWidget* window) {
    // In the browser Qt draws the windows' frames itself, and knows a window's frame as soon as
    // the window exists: the client area becomes the designed rectangle less the frame at once.
    const QRect designed(window->pos(), window->size());
    window->winId();
    const QMargins frame = window->windowHandle()->frameMargins();
    window->setGeometry(designed.marginsRemoved(frame));
}

}  // namespace layout
