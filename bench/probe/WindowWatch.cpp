// SPDX-License-Identifier: MIT
#include "WindowWatch.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <sys/select.h>

#include <algorithm>

#include "ProcessTree.h"

namespace probe {

namespace {

// Windows come and go under the probe's feet: a request about one that has just gone fails,
// and that is no error of the probe's.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// The process that made the window, as toolkits record it in _NET_WM_PID; -1 without one.
pid_t ownerPid(Display* display, Window window) {
    static const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    // Asks for a single 32-bit item. Xlib hands format-32 data back as an array of long, even
    // where a long has 64 bits, hence the cast. A window without the property gives Success with
    // type None and no items, so pid stays -1.
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    // A property of another type can still come back with a buffer, so freeing depends on the
    // pointer alone.
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

}  // namespace

WindowWatch::WindowWatch(Display* display) : display_(display), root_(DefaultRootWindow(display)) {
    // The handler holds for the whole process. Xlib's default one would end the process at the
    // first request about a vanished window.
    XSetErrorHandler(ignoreErrors);
    int errorBase = 0;
    XDamageQueryExtension(display_, &damageEventBase_, &errorBase);
    XSelectInput(display_, root_, SubstructureNotifyMask);
    // Waits until the server has taken the selection, so that a program started after this
    // constructor cannot create a window unseen.
    XSync(display_, False);
}

void WindowWatch::pump(std::chrono::microseconds wait) {
    // Events already read into Xlib's queue do not make the socket readable, so select() may be
    // entered only with that queue empty. A wait of zero or less just handles what has come.
    if (XPending(display_) == 0 && wait.count() > 0) {
        const int fd = ConnectionNumber(display_);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        // The microseconds field must stay below one million: a wait of 1,250,000 becomes 1 s and
        // 250,000 us.
        timeval timeout{static_cast<time_t>(wait.count() / 1'000'000),
                        static_cast<suseconds_t>(wait.count() % 1'000'000)};
        select(fd + 1, &readable, nullptr, nullptr, &timeout);
    }
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        handle(event);
    }
}

void WindowWatch::pumpFor(std::chrono::microseconds time) {
    const auto end = Clock::now() + time;
    // pump() returns as soon as something arrives, so the time left is worked out anew for each
    // round.
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        pump(std::chrono::duration_cast<std::chrono::microseconds>(end - now));
    }
}

void WindowWatch::handle(const XEvent& event) {
    if (event.type == damageEventBase_ + XDamageNotify) {
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        // Reports from an earlier target's damage object may still be queued. They match neither
        // the new object nor the 0 left by loseTarget(), and are dropped.
        if (damage.damage == damage_) {
            // Re-arms the report: the next drawing reports again.
            XDamageSubtract(display_, damage_, None, None);
            drawing_.push_back(Clock::now());
        }
        return;
    }
    switch (event.type) {
        case CreateNotify:
            // Override-redirect windows, such as menus and tooltips, bypass the window manager and
            // are never candidates. A manager's own frames can get in here; owner() sorts them out
            // later.
            if (event.xcreatewindow.parent == root_ && !event.xcreatewindow.override_redirect) {
                candidates_.emplace(event.xcreatewindow.window, false);
                // Its own map, unmap and destruction reach the probe wherever a window
                // manager puts it.
                XSelectInput(display_, event.xcreatewindow.window, StructureNotifyMask);
            }
            break;
        case MapNotify:
            if (candidates_.count(event.xmap.window) != 0) {
                mapped_[event.xmap.window] = Clock::now();
                mapSeen_ = true;
            }
            break;
        case DestroyNotify:
            // Kept for every window, candidate or not, so that waitDestroyed() returns at once for
            // one that went before the wait began.
            destroyed_.insert(event.xdestroywindow.window);
            candidates_.erase(event.xdestroywindow.window);
            mapped_.erase(event.xdestroywindow.window);
            if (event.xdestroywindow.window == target_) {
                loseTarget();
            }
            break;
        case UnmapNotify:
            // The window stays a candidate, so findTarget() can choose it again once it is mapped
            // anew.
            if (event.xunmap.window == target_) {
                loseTarget();
            }
            break;
        default:
            break;
    }
}

void WindowWatch::loseTarget() {
    target_ = 0;
    damage_ = 0;  // the server frees it with its window; an unmapped one just stays quiet
}

WindowWatch::Owner WindowWatch::owner(Window window) {
    const pid_t pid = ownerPid(display_, window);
    if (pid <= 0) {
        return Owner::Unknown;  // perhaps not yet named: asked again later
    }
    if (pid == program_) {
        return Owner::Program;  // the usual case, without reading all of /proc
    }
    // Read afresh at each call, since the program may have started further processes since the
    // last one.
    const auto tree = processTree(program_);
    return std::find(tree.begin(), tree.end(), pid) != tree.end() ? Owner::Program : Owner::Other;
}

Window WindowWatch::findTarget() {
    if (target_ != 0) {
        return target_;
    }
    // Cleared before the scan. Events are handled only in pump(), so a map that arrives during the
    // scan sets the flag again afterwards and is not lost.
    mapSeen_ = false;
    // Candidates are tried in order of window id, and the first that passes every test becomes the
    // target.
    for (auto& [window, notOurs] : candidates_) {
        XWindowAttributes attributes;
        // A window known to be another's is skipped before any round trip to the server.
        // IsViewable also needs every ancestor mapped, so a window inside a still hidden frame
        // waits. A 15 by 200 window is passed over, a 16 by 16 one is not.
        if (notOurs || XGetWindowAttributes(display_, window, &attributes) == 0 ||
            attributes.map_state != IsViewable || attributes.c_class != InputOutput ||
            attributes.width < 16 || attributes.height < 16) {
            continue;
        }
        const Owner made = owner(window);
        if (made != Owner::Program) {
            // A window manager's frame, another program's window.
            notOurs = made == Owner::Other;
            continue;
        }
        target_ = window;
        const auto map = mapped_.find(window);
        targetMapped_ = map != mapped_.end() ? map->second : Clock::now();
        damage_ = XDamageCreate(display_, window, XDamageReportNonEmpty);
        XSync(display_, False);
        drawing_.push_back(Clock::now());  // whatever it drew before the report was set up
        break;
    }
    return target_;
}

bool WindowWatch::targetRect(int& x, int& y, int& width, int& height) {
    XWindowAttributes attributes;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the target's origin is translated to the root instead.
    if (target_ == 0 || XGetWindowAttributes(display_, target_, &attributes) == 0 ||
        XTranslateCoordinates(display_, target_, root_, 0, 0, &x, &y, &child) == 0) {
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

std::vector<Clock::time_point> WindowWatch::takeDrawing() {
    std::vector<Clock::time_point> taken;
    taken.swap(drawing_);
    return taken;
}

bool WindowWatch::movePointer(int x, int y) {
    int left = 0, top = 0, width = 0, height = 0;
    if (!targetRect(left, top, width, height)) {
        return false;
    }
    // Screen -1 means the one the pointer is on. With the target at 200,150 the point 30,10
    // becomes 230,160 on the root.
    XTestFakeMotionEvent(display_, -1, left + x, top + y, CurrentTime);
    XFlush(display_);
    return true;
}

// Acts wherever the pointer is, so movePointer() has to come first. The flush sends both events
// now rather than at some later Xlib call.
void WindowWatch::click(unsigned button) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
    XFlush(display_);
}

bool WindowWatch::waitStill(std::chrono::milliseconds quiet, Clock::time_point deadline) {
    auto last = Clock::now();
    for (;;) {
        // This empties the list, so a caller that wants the drawing times must take them before
        // waiting. With a quiet of 100 ms, a drawing at 40 ms moves the earliest success to 140
        // ms. Quiet is tested before the deadline, so it wins when both are reached.
        const auto drawn = takeDrawing();
        if (!drawn.empty()) {
            last = drawn.back();
        }
        const auto now = Clock::now();
        if (now - last >= quiet) {
            return true;
        }
        if (now >= deadline) {
            return false;
        }
        pump(std::chrono::duration_cast<std::chrono::microseconds>(
            std::min(last + quiet, deadline) - now));
    }
}

void WindowWatch::waitDestroyed(Window window, Clock::time_point deadline) {
    while (destroyed_.count(window) == 0 && Clock::now() < deadline) {
        pump(std::chrono::milliseconds(5));
    }
}

}  // namespace probe
