// SPDX-License-Identifier: MIT
#pragma once

namespace desktop {

// Chooses, before the application object exists, how Qt should run this program where the
// user has not chosen otherwise:
// - Qt's own scaling by the desktop's resolution stays off: the window keeps its outer size
//   and scales its layout by the screen's pixels per inch itself. A zoom the user asks Qt for
//   (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) still applies.
// - Where an X server is there (X11, or XWayland in a Wayland session) the window is an X11
//   client, so that it opens at its own place and its frame lies outside its size.
// - On Windows the application's name is its title, which captions Qt's own boxes.
void choosePlatformDefaults();

}  // namespace desktop
