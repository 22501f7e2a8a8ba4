// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace layout {

// Gives a top-level window the outer size, frame and caption included, that it was designed
// with: its current client size is taken as the outer size wanted, and its current position
// as the frame's. Qt sizes the client area; the frame is taken off it once it is known, and a
// window resized by anyone before then keeps its size. On Windows it is known at once. On X11
// the window manager is asked for it while the window is being built (which creates the
// window), where it offers to tell it before the window is shown: the window is then shown
// once, at its place and size. Where it does not (or not in time), and on Wayland, the frame
// is known once the window system has framed the shown window.
void keepDesignedOuterSize(QWidget* window);

}  // namespace layout
