// SPDX-License-Identifier: MIT
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <set>
#include <vector>

namespace probe {

using Clock = std::chrono::steady_clock;

// Watches the X server for the top-level window of one program (or of a process it started,
// by the window's _NET_WM_PID), for the drawing done into that window, and clicks into it. It
// subscribes to the root window's children when made, before the program starts, so it sees every
// window it creates.
class WindowWatch {
public:
    explicit WindowWatch(Display* display);
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    void watchProgram(pid_t program) { program_ = program; }

    // Waits up to `wait` for X events and handles all that came.
    void pump(std::chrono::microseconds wait);
    // Handles X events for all of `time`.
    void pumpFor(std::chrono::microseconds time);
    // The program's first viewable top-level window, once there is one; 0 until then, and
    // again after it is unmapped or destroyed.
    Window findTarget();
    Window target() const { return target_; }
    // When the target was mapped, as far as the probe saw it.
    Clock::time_point targetMapped() const { return targetMapped_; }
    // A candidate has been mapped since findTarget() last looked.
    bool mapSeen() const { return mapSeen_; }
    // Where the target is on the screen.
    bool targetRect(int& x, int& y, int& width, int& height);
    // When the target was drawn into since the last call: one entry a damage report.
    std::vector<Clock::time_point> takeDrawing();

    // Pointer input at a point of the target, in its own coordinates.
    bool movePointer(int x, int y);
    void click(unsigned button);
    // Waits until nothing has been drawn for `quiet`, at most until `deadline`.
    bool waitStill(std::chrono::milliseconds quiet, Clock::time_point deadline);
    // Waits for a window to be destroyed, at most until `deadline`.
    void waitDestroyed(Window window, Clock::time_point deadline);

private:
    void handle(const XEvent& event);
    enum class Owner { Program, Other, Unknown };
    Owner owner(Window window);
    void loseTarget();

    Display* display_;
    Window root_;
    pid_t program_ = 0;
    int damageEventBase_ = 0;
    std::map<Window, bool> candidates_;  // created on the root, true once known not ours
    std::map<Window, Clock::time_point> mapped_;
    bool mapSeen_ = false;
    Window target_ = 0;
    Clock::time_point targetMapped_;
    Damage damage_ = 0;
    std::set<Window> destroyed_;
    std::vector<Clock::time_point> drawing_;
};

}  // namespace probe
