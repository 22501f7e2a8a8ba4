// SPDX-License-Identifier: MIT
#include "ScreenGrab.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace probe {

ScreenGrab::ScreenGrab(Display* display) : display_(display) {}

ScreenGrab::~ScreenGrab() { release(); }

void ScreenGrab::release() {
    if (image_ == nullptr) {
        return;
    }
    // The server lets go first, and XSync waits until it has done so; only then is the memory
    // unmapped here. XDestroyImage frees just the image structure, as the pixels belong to the
    // segment.
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    XDestroyImage(image_);
    shmdt(segment_.shmaddr);
    image_ = nullptr;
}

bool ScreenGrab::grab(int x, int y, int width, int height, Picture& out) {
    const int screen = DefaultScreen(display_);
    // The server answers a rectangle reaching past the root window with an error, which by default
    // ends the program. On a screen 1024 wide, x = 700 with width 420 reaches 1120 and is refused
    // here.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > DisplayWidth(display_, screen) ||
        y + height > DisplayHeight(display_, screen)) {
        return false;
    }
    // Image and segment are kept between calls and made anew only when the size changes, so
    // repeated grabs of one window cost no new setup.
    if (image_ == nullptr || image_->width != width || image_->height != height) {
        release();
        image_ = XShmCreateImage(display_, DefaultVisual(display_, screen),
                                 DefaultDepth(display_, screen), ZPixmap, nullptr, &segment_, width,
                                 height);
        if (image_ == nullptr || image_->bits_per_pixel != 32) {
            return false;
        }
        segment_.shmid = shmget(IPC_PRIVATE, image_->bytes_per_line * height, IPC_CREAT | 0600);
        segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        segment_.readOnly = False;
        XShmAttach(display_, &segment_);
        // Waits until the server has handled the attach before the segment is marked for removal.
        XSync(display_, False);
        shmctl(segment_.shmid, IPC_RMID, nullptr);  // freed once both sides let go
    }
    // Reads from the root window, so anything lying over the rectangle is in the picture too. The
    // call returns once the server has filled the segment; `out` stays untouched on failure.
    if (!XShmGetImage(display_, DefaultRootWindow(display_), image_, x, y, AllPlanes)) {
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    // Rows in the image may be padded to bytes_per_line, while Picture packs them: at width 420,
    // row 2 starts at pixel 840.
    for (int row = 0; row < height; ++row) {
        std::memcpy(&out.pixels[static_cast<std::size_t>(row) * width],
                    image_->data + static_cast<std::size_t>(row) * image_->bytes_per_line,
                    static_cast<std::size_t>(width) * 4);
    }
    return true;
}

long Reference::unsettledCount() const {
    return static_cast<long>(std::count(unsettled.begin(), unsettled.end(), 1));
}

long Reference::differences(const Picture& now) const {
    if (now.width != picture.width || now.height != picture.height) {
        return -1;
    }
    long count = 0;
    for (std::size_t i = 0; i < now.pixels.size(); ++i) {
        // Adds 1 for a pixel that differs and is not marked unsettled: three differing pixels, one
        // of them marked, count as 2. `unsettled` must hold one entry for each pixel of `picture`.
        count += now.pixels[i] != picture.pixels[i] && unsettled[i] == 0;
    }
    return count;
}

bool Reference::save(const std::string& path) const {
    std::ofstream file(path, std::ios::binary);
    // A text line with the size, then raw pixels in the machine's byte order, then one mark a
    // pixel: 420 x 275 makes 462000 bytes of pixels and 115500 of marks. load() reads in the same
    // order.
    file << "paint_probe reference " << picture.width << ' ' << picture.height << '\n';
    file.write(reinterpret_cast<const char*>(picture.pixels.data()),
               static_cast<std::streamsize>(picture.pixels.size() * 4));
    file.write(reinterpret_cast<const char*>(unsettled.data()),
               static_cast<std::streamsize>(unsettled.size()));
    return static_cast<bool>(file);
}

bool Reference::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string word1, word2;
    file >> word1 >> word2 >> picture.width >> picture.height;
    // Takes the newline that >> leaves behind; otherwise every pixel would be read one byte off.
    file.get();
    if (!file || word2 != "reference" || picture.width <= 0 || picture.height <= 0) {
        return false;
    }
    const auto size = static_cast<std::size_t>(picture.width) * picture.height;
    picture.pixels.resize(size);
    unsettled.resize(size);
    file.read(reinterpret_cast<char*>(picture.pixels.data()),
              static_cast<std::streamsize>(size * 4));
    file.read(reinterpret_cast<char*>(unsettled.data()), static_cast<std::streamsize>(size));
    // A file that ends too early fails the read and gives false, with the members already resized
    // and partly overwritten.
    return static_cast<bool>(file);
}

}  // namespace probe
