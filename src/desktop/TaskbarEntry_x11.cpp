// SPDX-License-Identifier: MIT
#include "TaskbarEntry.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

#include <QtGui/qguiapplication_platform.h>

namespace desktop {

struct TaskbarEntry::Native {};

TaskbarEntry::TaskbarEntry(QWidget& mainWindow, const QString& applicationTitle) {
    // Qt writes it as _NET_WM_ICON_NAME on xcb, and again whenever the window is recreated.
    mainWindow.setWindowIconText(applicationTitle);
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection != nullptr) {
        // ICCCM's WM_ICON_NAME, which Qt leaves unset, for window managers that read no other:
        // Latin-1 as the ICCCM has it, UTF-8 where the title needs more.
        const bool latin1 = std::all_of(applicationTitle.cbegin(), applicationTitle.cend(),
                                        [](QChar c) { return c.unicode() < 0x100; });
        const QByteArray text = latin1 ? applicationTitle.toLatin1() : applicationTitle.toUtf8();
        xcb_atom_t type = XCB_ATOM_STRING;
        if (!latin1) {
            const auto cookie = xcb_intern_atom(connection, false, 11, "UTF8_STRING");
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
            if (reply != nullptr) {
                type = reply->atom;
                std::free(reply);
            }
        }
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                            static_cast<xcb_window_t>(mainWindow.winId()), XCB_ATOM_WM_ICON_NAME,
                            type, 8, static_cast<uint32_t>(text.size()), text.constData());
        xcb_flush(connection);
    }
}

TaskbarEntry::~TaskbarEntry() = default;

// The window manager minimises the main window itself.
bool TaskbarEntry::startMinimized() { return false; }

}  // namespace desktop
