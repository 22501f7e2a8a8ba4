// SPDX-License-Identifier: MIT
#include "DesignedOuterSize.h"

#include <QRect>
#include <QWidget>

#include <windows.h>

namespace layout {

void keepDesignedOuterSize(QWidget* window) {
    // Windows knows the frame of a window as soon as the window exists, before it is shown:
    // the window rectangle, resizing borders included as SetWindowPos takes it, becomes the
    // designed one at once. (Qt's own frame leaves out the borders that Windows 10 draws
    // invisible; sizing by it made the window 8 pixels wider and 4 taller than designed.)
    const QRect designed(window->pos(), window->size());
    const HWND handle = reinterpret_cast<HWND>(window->winId());
    RECT frame{};
    RECT client{};
    POINT clientOrigin{0, 0};
    if (GetWindowRect(handle, &frame) && GetClientRect(handle, &client) &&
        ClientToScreen(handle, &clientOrigin)) {
        const int left = clientOrigin.x - frame.left;
        const int top = clientOrigin.y - frame.top;
        const int right = frame.right - (clientOrigin.x + client.right);
        const int bottom = frame.bottom - (clientOrigin.y + client.bottom);
        window->setGeometry(designed.adjusted(left, top, -right, -bottom));
    }
}

}  // namespace layout
