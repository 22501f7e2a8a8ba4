// SPDX-License-Identifier: MIT
#include "KeyRepeat.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
// The XKB protocol header names a field "explicit".
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QtGui/qguiapplication_platform.h>

namespace desktop {

void repeatHeldKeysAsPresses() {
    // Other platforms (offscreen) may answer for X11 too, without a connection.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    // XKB's "detectable auto-repeat", for this connection only; Qt has already set XKB up on
    // it. The reply says nothing we need, so none is waited for.
    const xcb_xkb_per_client_flags_cookie_t cookie = xcb_xkb_per_client_flags_unchecked(
        connection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
        XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0);
    xcb_discard_reply(connection, cookie.sequence);
    xcb_flush(connection);
}

}  // namespace desktop
