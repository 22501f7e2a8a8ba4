// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>

#include <windows.h>

class QWidget;

// The pictures of the main window that Windows' desktop window manager shows for a taskbar
// button that belongs to another window (the application window): its thumbnail, and the
// preview of the window in its place while the pointer rests on the thumbnail. Windows only.
namespace desktop {

// The window's client area as it is drawn now, scaled to fit within `limit` with its
// proportions kept: a 32-bit bitmap with premultiplied alpha, as the desktop window manager
// takes it. The caller deletes it; null where the window cannot be drawn.
HBITMAP thumbnailBitmap(QWidget& window, QSize limit);

// The same at the window's own size.
HBITMAP livePreviewBitmap(QWidget& window);

}  // namespace desktop
