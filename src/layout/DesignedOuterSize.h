// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace layout {

// Gives a top-level window the outer size, frame and caption included, that it was designed
// with: its current client size is taken as the outer size wanted, and its current position
// as the frame's. Qt sizes the client area; the frame is taken off it once it is known. On
// X11 and Wayland that is once the window system has framed the shown window, and a window
// resized by anyone before then keeps its size; on Windows it is at once.
void keepDesignedOuterSize(QWidget* window);

}  // namespace layout
