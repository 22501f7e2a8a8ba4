// SPDX-License-Identifier: MIT
// Starts a program and measures, from fork/exec, when its top-level window is mapped and when
// that window receives its first expose, watching the X server from outside; then reads the
// program's peak resident memory and ends it.
//   startup_probe PROGRAM [ARGUMENTS...]
// prints: mapped_us exposed_us peak_rss_kb
// The probe can only see exposures once it has asked for them, which it does as soon as the
// window is created; a program that maps its window before that request reaches the server
// (plain Xlib can) gets its expose unseen, and then exposed_us is -1.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

long long microsecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

long peakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }

    std::set<Window> created;
    Window mapped = 0;
    long long mappedUs = -1;
    long long exposedUs = -1;
    long peak = -1;
    const int fd = ConnectionNumber(display);
    while (exposedUs < 0 && microsecondsSince(start) < 20'000'000 &&
           (mappedUs < 0 || microsecondsSince(start) - mappedUs < 1'000'000)) {
        if (XPending(display) == 0) {
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            timeval timeout{0, 100'000};
            select(fd + 1, &read, nullptr, nullptr, &timeout);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // Watch the new window's exposures too; X lets several clients do that.
            XSelectInput(display, event.xcreatewindow.window, ExposureMask);
            XFlush(display);
            created.insert(event.xcreatewindow.window);
        } else if (event.type == MapNotify && mapped == 0 &&
                   created.count(event.xmap.window) != 0) {
            mapped = event.xmap.window;
            mappedUs = microsecondsSince(start);
        } else if (event.type == Expose && event.xexpose.window == mapped) {
            exposedUs = microsecondsSince(start);
            peak = peakRssKb(pid);
        }
    }
    if (exposedUs < 0) {
        peak = peakRssKb(pid);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    if (mappedUs < 0) {
        std::fprintf(stderr, "startup_probe: %s showed no window\n", argv[1]);
        return 1;
    }
    std::printf("%lld %lld %ld\n", mappedUs, exposedUs, peak);
    return 0;
}
