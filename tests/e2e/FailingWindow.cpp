// SPDX-License-Identifier: MIT
// Preloaded into the program by tst_starterror: the first page control told which page to
// show throws, as any error while the window is being built would. Later calls go to Qt.
#include <dlfcn.h>

#include <stdexcept>

namespace {
constexpr char kSymbol[] = "_ZN10QTabWidget15setCurrentIndexEi";
}

// QTabWidget::setCurrentIndex(int), which building the window's layout calls.
extern "C" void failingSetCurrentIndex(void* tabWidget,
                                       int index) __asm__("_ZN10QTabWidget15setCurrentIndexEi");

void failingSetCurrentIndex(void* tabWidget, int index) {
    static bool failed = false;
    if (!failed) {
        failed = true;
        throw std::runtime_error("The window could not be built");
    }
    using Original = void (*)(void*, int);
    static const auto original = reinterpret_cast<Original>(dlsym(RTLD_NEXT, kSymbol));
    original(tabWidget, index);
}
