// SPDX-License-Identifier: MIT
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <string>
#include <vector>

namespace probe {

// What the screen showed in a rectangle, one 32-bit pixel each as the server keeps them.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool operator==(const Picture& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
    bool operator!=(const Picture& other) const { return !(*this == other); }
};

// Reads rectangles of the screen through shared memory: the server copies the pixels once
// and nothing crosses the socket, so watching a window disturbs it as little as it can.
class ScreenGrab {
public:
    explicit ScreenGrab(Display* display);
    ~ScreenGrab();
    ScreenGrab(const ScreenGrab&) = delete;
    ScreenGrab& operator=(const ScreenGrab&) = delete;

    // The rectangle as the screen shows it now; false when it is not wholly on the screen.
    bool grab(int x, int y, int width, int height, Picture& out);

private:
    void release();

    Display* display_;
    XShmSegmentInfo segment_{};
    XImage* image_ = nullptr;
};

// The picture a window settles on, less the pixels that never settle (a clock, an
// animation): those are left out of every comparison.
struct Reference {
    Picture picture;
    std::vector<std::uint8_t> unsettled;  // one a pixel, 1 where the picture keeps changing

    long unsettledCount() const;
    // How many compared pixels of `now` differ; -1 when its size differs.
    long differences(const Picture& now) const;
    bool save(const std::string& path) const;
    bool load(const std::string& path);
};

}  // namespace probe
