// SPDX-License-Identifier: MIT
// Starts a program on the X display and watches it from outside, from fork/exec on: when its
// top-level window is mapped, when that window first shows its final picture (a reference
// grabbed once, after everything settled), the peak resident size of the program's processes
// at that instant; then, if asked, its CPU use while left alone and how long its window takes
// to repaint after a click. Every wait is bounded.
//
//   paint_probe --reference FILE [OPTIONS] -- PROGRAM [ARGUMENTS...]
//       waits for the window to settle, writes its picture to FILE
//   paint_probe --expect FILE [OPTIONS] -- PROGRAM [ARGUMENTS...]
//       measures the time to that picture
//   paint_probe --wait-wm SECONDS
//       waits for a window manager to take the screen
// OPTIONS
//   --timeout SECONDS      give up on the program after this long (default 30)
//   --tolerance PIXELS     count the picture as shown with up to this many pixels off
//                          (default 0: exactly)
//   --idle SECONDS         after the picture, measure CPU use for this long without input
//   --setup-click X,Y      left-click there first (window coordinates), let the window settle
//   --click X,Y            measure clicks there; several are clicked in turn
//   --clicks N             how many clicks to measure (default: one a point)
//   --button N             the mouse button for every click (default 1, the left)
// prints one line of name=value pairs: mapped_us painted_us rss_kb cpu_us (the program's CPU
// time until then) processes pixels_off; with --idle idle_ticks idle_switches idle_repaints;
// with clicks click_us repaints (lists, one a click; click_us -1 where nothing was drawn).
// --reference prints mapped_us, settled (0 when the window never stood still for a second),
// width, height and unsettled (the pixels left out of comparisons).
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "probe/ProcessTree.h"
#include "probe/ScreenGrab.h"
#include "probe/WindowWatch.h"

namespace {

using namespace std::chrono_literals;
using probe::Clock;

struct Point {
    int x = 0;
    int y = 0;
};

struct Options {
    std::string reference;
    bool writeReference = false;
    int timeoutSeconds = 30;
    long tolerance = 0;
    int idleSeconds = 0;
    std::vector<Point> setupClicks;
    std::vector<Point> clicks;
    int clickCount = -1;
    unsigned button = 1;
    char** program = nullptr;
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "paint_probe: %s\n", message.c_str());
    std::exit(1);
}

Point parsePoint(const char* text) {
    Point point;
    if (std::sscanf(text, "%d,%d", &point.x, &point.y) != 2) {
        fail(std::string("not a point X,Y: ") + text);
    }
    return point;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            options.program = argv + i + 1;
            break;
        }
        if (i + 1 >= argc) {
            fail("missing value after " + arg);
        }
        const char* value = argv[++i];
        if (arg == "--reference" || arg == "--expect") {
            options.reference = value;
            options.writeReference = arg == "--reference";
        } else if (arg == "--timeout") {
            options.timeoutSeconds = std::atoi(value);
        } else if (arg == "--tolerance") {
            options.tolerance = std::atol(value);
        } else if (arg == "--idle") {
            options.idleSeconds = std::atoi(value);
        } else if (arg == "--setup-click") {
            options.setupClicks.push_back(parsePoint(value));
        } else if (arg == "--click") {
            options.clicks.push_back(parsePoint(value));
        } else if (arg == "--clicks") {
            options.clickCount = std::atoi(value);
        } else if (arg == "--button") {
            options.button = static_cast<unsigned>(std::atoi(value));
        } else {
            fail("unknown option " + arg);
        }
    }
    if (options.program == nullptr || options.program[0] == nullptr || options.reference.empty()) {
        fail("usage: paint_probe --reference|--expect FILE [OPTIONS] -- PROGRAM [ARGUMENTS...]");
    }
    if (options.clickCount < 0) {
        options.clickCount = static_cast<int>(options.clicks.size());
    }
    return options;
}

long long microseconds(Clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
}

int waitForWindowManager(Display* display, int seconds) {
    const Atom selection = XInternAtom(display, "WM_S0", False);
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (XGetSelectionOwner(display, selection) == None) {
        if (Clock::now() >= deadline) {
            fail("no window manager took the screen within " + std::to_string(seconds) + " s");
        }
        std::this_thread::sleep_for(10ms);
    }
    return 0;
}

// The program under watch: started in a process group of its own, ended with all it started.
class Program {
public:
    explicit Program(char** argv) {
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            // Should the probe itself be killed, the program goes with it.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execvp(argv[0], argv);
            std::fprintf(stderr, "paint_probe: cannot start %s: %s\n", argv[0],
                         std::strerror(errno));
            _exit(127);
        }
        setpgid(pid_, pid_);
    }
    pid_t pid() const { return pid_; }
    bool exited() {
        int status = 0;
        if (!reaped_ && waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
        }
        return reaped_;
    }
    void end() {
        if (reaped_) {
            return;
        }
        const auto tree = probe::processTree(pid_);
        for (int signal : {SIGTERM, SIGKILL}) {
            kill(-pid_, signal);
            for (pid_t process : tree) {
                kill(process, signal);
            }
            const auto deadline = Clock::now() + 3s;
            while (Clock::now() < deadline) {
                if (exited()) {
                    return;
                }
                std::this_thread::sleep_for(5ms);
            }
        }
    }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

class Probe {
public:
    Probe(Display* display, const Options& options)
        : options_(options), watch_(display), grab_(display) {}

    int run() {
        if (!options_.writeReference && !reference_.load(options_.reference)) {
            fail("cannot read the reference picture " + options_.reference);
        }
        start_ = Clock::now();
        deadline_ = start_ + std::chrono::seconds(options_.timeoutSeconds);
        Program program(options_.program);
        program_ = &program;
        watch_.watchProgram(program.pid());
        const bool ok = options_.writeReference ? settle() : waitForPicture();
        if (ok) {
            if (options_.idleSeconds > 0) {
                idle();
            }
            if (!options_.setupClicks.empty() || options_.clickCount > 0) {
                clicks();
            }
        }
        const Window window = watch_.target();
        program.end();
        if (window != 0) {
            // The next program should not start while the server still tears this one down.
            watch_.waitDestroyed(window, Clock::now() + 2s);
        }
        if (!ok) {
            fail(error_);
        }
        std::printf("%s\n", output_.c_str());
        return 0;
    }

private:
    void report(const std::string& name, long long value) {
        output_ += (output_.empty() ? "" : " ") + name + "=" + std::to_string(value);
    }

    void report(const std::string& name, const std::vector<long long>& values) {
        std::string list;
        for (long long value : values) {
            list += (list.empty() ? "" : ",") + std::to_string(value);
        }
        output_ += (output_.empty() ? "" : " ") + name + "=" + list;
    }

    // Until the program's window is there; false when time runs out or the program ends.
    bool findWindow() {
        auto nextLook = Clock::now();
        while (watch_.target() == 0) {
            if (watch_.mapSeen() || Clock::now() >= nextLook) {
                if (watch_.findTarget() != 0) {
                    break;
                }
                nextLook = Clock::now() + 2ms;
            }
            if (program_->exited()) {
                error_ = std::string(options_.program[0]) + " ended before showing a window";
                return false;
            }
            if (Clock::now() >= deadline_) {
                error_ = std::string(options_.program[0]) + " showed no window within " +
                         std::to_string(options_.timeoutSeconds) + " s";
                return false;
            }
            watch_.pump(1ms);
        }
        if (mapped_ == Clock::time_point()) {
            mapped_ = watch_.targetMapped();
        }
        return true;
    }

    bool grabTarget(probe::Picture& picture) {
        int x = 0, y = 0, width = 0, height = 0;
        return watch_.targetRect(x, y, width, height) && grab_.grab(x, y, width, height, picture);
    }

    // Checks the picture at every drawing the server reports (at most every 2 ms, which
    // keeps the probe from crowding out a program that draws all the time), and every 5 ms
    // in case a report goes astray.
    bool waitForPicture() {
        long closest = LONG_MAX;
        probe::Picture now;
        bool drawn = false;
        auto lastCheck = Clock::now() - 1s;
        for (;;) {
            if (watch_.target() == 0 && !findWindow()) {
                return false;
            }
            drawn |= !watch_.takeDrawing().empty();
            const auto checked = Clock::now();
            const auto due = drawn ? lastCheck + 2ms : lastCheck + 5ms;
            if (checked >= due) {
                drawn = false;
                lastCheck = checked;
                if (grabTarget(now)) {
                    const long differing = reference_.differences(now);
                    if (differing >= 0 && differing <= options_.tolerance) {
                        const auto processes = probe::processTree(program_->pid());
                        report("mapped_us", microseconds(mapped_ - start_));
                        report("painted_us", microseconds(checked - start_));
                        report("rss_kb", probe::peakRssKb(processes));
                        report("cpu_us", probe::runNanoseconds(processes) / 1000);
                        report("processes", static_cast<long long>(processes.size()));
                        report("pixels_off", differing);
                        return true;
                    }
                    if (differing > 0) {
                        closest = std::min(closest, differing);
                    }
                }
                continue;
            }
            if (checked >= deadline_) {
                error_ = std::string(options_.program[0]) +
                         " did not show its reference picture within " +
                         std::to_string(options_.timeoutSeconds) + " s (" +
                         (closest == LONG_MAX ? std::string("never of its size")
                                              : std::to_string(closest) + " pixels off at best") +
                         ")";
                return false;
            }
            watch_.pump(std::chrono::duration_cast<std::chrono::microseconds>(due - checked));
        }
    }

    // The picture once it has not changed for a second (or ten seconds after the window
    // came); then a second more of looking marks the pixels that still change.
    bool settle() {
        if (!findWindow()) {
            return false;
        }
        const auto giveUp = std::min(deadline_, Clock::now() + 10s);
        probe::Picture last, now;
        auto changed = Clock::now();
        bool settled = false;
        while (Clock::now() < giveUp) {
            watch_.pumpFor(20ms);
            if (watch_.target() == 0 && !findWindow()) {
                return false;
            }
            watch_.takeDrawing();
            if (!grabTarget(now)) {
                continue;
            }
            if (now != last) {
                last = now;
                changed = Clock::now();
            } else if (Clock::now() - changed >= 1s) {
                settled = true;
                break;
            }
        }
        probe::Reference reference{last, std::vector<std::uint8_t>(last.pixels.size(), 0)};
        for (int i = 0; i < 10; ++i) {
            watch_.pumpFor(100ms);
            if (grabTarget(now) && now.width == last.width && now.height == last.height) {
                for (std::size_t p = 0; p < now.pixels.size(); ++p) {
                    reference.unsettled[p] |= now.pixels[p] != last.pixels[p];
                }
            }
        }
        if (last.pixels.empty() || !reference.save(options_.reference)) {
            error_ = "cannot write the reference picture " + options_.reference;
            return false;
        }
        report("mapped_us", microseconds(mapped_ - start_));
        report("settled", settled);
        report("width", last.width);
        report("height", last.height);
        report("unsettled", reference.unsettledCount());
        return true;
    }

    // From the moment the window has been still for a second (at most ten seconds on).
    void idle() {
        watch_.waitStill(1s, Clock::now() + 10s);
        const auto processes = probe::processTree(program_->pid());
        const long long ticks = probe::cpuTicks(processes);
        const long long switches = probe::contextSwitches(processes);
        watch_.takeDrawing();
        watch_.pumpFor(std::chrono::seconds(options_.idleSeconds));
        const auto repaints = static_cast<long long>(watch_.takeDrawing().size());
        report("idle_ticks", probe::cpuTicks(processes) - ticks);
        report("idle_switches", probe::contextSwitches(processes) - switches);
        report("idle_repaints", repaints);
    }

    // Each click: the pointer goes to the point, the window is let settle (hover effects),
    // then press and release; the click's time runs to the last drawing before the window
    // is still again for 150 ms.
    void clicks() {
        for (const Point& point : options_.setupClicks) {
            watch_.movePointer(point.x, point.y);
            watch_.waitStill(300ms, Clock::now() + 5s);
            watch_.click(1);
            watch_.waitStill(500ms, Clock::now() + 10s);
        }
        std::vector<long long> latencies, repaints;
        for (int i = 0; i < options_.clickCount && !options_.clicks.empty(); ++i) {
            const Point& point = options_.clicks[i % options_.clicks.size()];
            if (!watch_.movePointer(point.x, point.y)) {
                break;
            }
            watch_.waitStill(100ms, Clock::now() + 3s);
            watch_.takeDrawing();
            const auto clicked = Clock::now();
            watch_.click(options_.button);
            std::vector<Clock::time_point> drawn;
            const auto giveUp = clicked + 3s;
            for (;;) {
                const auto more = watch_.takeDrawing();
                drawn.insert(drawn.end(), more.begin(), more.end());
                const auto quietFrom = (drawn.empty() ? clicked : drawn.back()) + 150ms;
                const auto now = Clock::now();
                if (now >= quietFrom || now >= giveUp) {
                    break;
                }
                watch_.pump(std::chrono::duration_cast<std::chrono::microseconds>(
                    std::min(quietFrom, giveUp) - now));
            }
            latencies.push_back(drawn.empty() ? -1 : microseconds(drawn.back() - clicked));
            repaints.push_back(static_cast<long long>(drawn.size()));
        }
        if (!latencies.empty()) {
            report("click_us", latencies);
            report("repaints", repaints);
        }
    }

    const Options& options_;
    probe::WindowWatch watch_;
    probe::ScreenGrab grab_;
    probe::Reference reference_;
    Program* program_ = nullptr;
    Clock::time_point start_, deadline_, mapped_;
    std::string output_, error_;
};

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        fail("cannot open the display");
    }
    if (argc == 3 && std::strcmp(argv[1], "--wait-wm") == 0) {
        return waitForWindowManager(display, std::atoi(argv[2]));
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XShmQueryExtension(display) || !XDamageQueryExtension(display, &event, &error) ||
        !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        fail("the X server lacks MIT-SHM, DAMAGE or XTEST");
    }
    const Options options = parse(argc, argv);
    int status = 0;
    {
        Probe probe(display, options);
        status = probe.run();
    }
    XCloseDisplay(display);
    return status;
}
