// SPDX-License-Identifier: MIT
#include "DesignedOuterSize.h"

#include <QEvent>
#include <QRect>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace controls {

DesignedOuterSize::DesignedOuterSize(QWidget* window)
    : QObject(window), window_(window), outer_(window->size()) {
#ifdef Q_OS_WIN
    // Windows knows the frame of a window as soon as the window exists, before it is shown:
    // the window rectangle, resizing borders included as SetWindowPos takes it, becomes the
    // designed one at once. (Qt's own frame leaves out the borders that Windows 10 draws
    // invisible; sizing by it made the window 8 pixels wider and 4 taller than designed.)
    const QRect designed(window->pos(), outer_);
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
    deleteLater();
#else
    window->installEventFilter(this);
#endif
}

bool DesignedOuterSize::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == window_ && window_->isVisible() &&
        (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
        const QSize frame = window_->frameGeometry().size();
        const QSize client = window_->size();
        if (client != outer_) {
            deleteLater();  // resized by someone else: leave it be
        } else if (frame != client) {
            window_->removeEventFilter(this);
            window_->resize(client - (frame - client));
            deleteLater();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace controls
