// SPDX-License-Identifier: MIT
#pragma once

namespace lifetime {

// While alive, a failure of the platform to start (no display, no usable platform plugin, no
// screen) prints one line saying what is wrong (on Windows, where nobody sees that line, it
// shows an error box as well) and ends the process with exit code 1, instead of aborting with
// a core dump or crashing later. Other messages of that phase are passed on
// when it ends.
class StartupGuard {
public:
    StartupGuard();
    ~StartupGuard();
    StartupGuard(const StartupGuard&) = delete;
    StartupGuard& operator=(const StartupGuard&) = delete;

    // Ends the start as failed unless the platform, now started, gives a screen to show the
    // window on (Qt's linuxfb without a framebuffer gives none).
    void requireScreen() const;
};

}  // namespace lifetime
