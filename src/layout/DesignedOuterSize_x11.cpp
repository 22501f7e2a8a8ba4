// SPDX-License-Identifier: MIT
#include "DesignedOuterSize.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QtGui/qguiapplication_platform.h>

namespace layout {
namespace {

// How long a window manager that offers to tell the frame before the window is shown is
// waited for, from the question on (mostly while the window is still being built). Measured
// on a busy machine: openbox, xfwm4 and icewm answered within 10 ms, mutter within 30 to over
// 100 ms.
constexpr int kFrameAnswerMs = 200;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Watches the window until the window system has framed it, shrinks it by the frame once,
// and goes.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget* window)
        : QObject(window), window_(window), outer_(window->size()) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == window_ && window_->isVisible() &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            const QSize frame = window_->frameGeometry().size();
            const QSize client = window_->size();
            if (client != outer_) {
                stop();  // resized by someone else: leave it be
            } else if (frame != client) {
                stop();
                window_->resize(client - (frame - client));
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void stop() {
        window_->removeEventFilter(this);
        deleteLater();
    }

    QWidget* window_;
    QSize outer_;
};

// The frame that an X11 window manager will give the window, asked for (EWMH's
// _NET_REQUEST_FRAME_EXTENTS) while the window is being built and taken just before it is
// shown, so that it is shown once, at its place and size. Where no answer comes in time, the
// frame watch takes the frame off afterwards; where one does, the watch finds the window
// resized and goes.
class FrameRequest : public QObject {
public:
    FrameRequest(QWidget* window, xcb_connection_t* connection, xcb_window_t id, xcb_atom_t extents)
        : QObject(window),
          window_(window),
          connection_(connection),
          id_(id),
          extents_(extents),
          outer_(window->size()),
          framePosition_(window->pos()),
          deadline_(kFrameAnswerMs) {
        // After the watch, so that this filter comes first.
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window is to be shown: Qt maps it right after this event.
        if (watched == window_ && event->type() == QEvent::Show) {
            window_->removeEventFilter(this);
            deleteLater();
            // Not where it is shown maximised or minimised: Qt's xcb window takes a new
            // geometry as a return to the normal state.
            QMargins frame;
            const Qt::WindowStates other =
                Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
            if (!(window_->windowState() & other) && window_->size() == outer_ && answer(&frame)) {
                window_->resize(outer_.shrunkBy(frame));
                // Qt takes a resize for one that places the client; the window manager is to
                // place the frame where it was designed, as for the window moved before it
                // was created (WM_NORMAL_HINTS: the position, NorthWest gravity).
                window_->windowHandle()->setFramePosition(framePosition_);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The frame's widths in the window's own pixels, once the window manager has set them on
    // the window; false if it did not in time.
    bool answer(QMargins* frame) const {
        for (;;) {
            const ReplyPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
                connection_,
                xcb_get_property(connection_, false, id_, extents_, XCB_ATOM_CARDINAL, 0, 4),
                nullptr));
            if (property && property->format == 32 &&
                xcb_get_property_value_length(property.get()) == 4 * sizeof(std::uint32_t)) {
                std::uint32_t value[4];  // left, right, top, bottom
                std::memcpy(value, xcb_get_property_value(property.get()), sizeof value);
                const qreal ratio = window_->devicePixelRatioF();
                const auto logical = [ratio](std::uint32_t pixels) {
                    return int(std::lround(pixels / ratio));
                };
                *frame = QMargins(logical(value[0]), logical(value[2]), logical(value[1]),
                                  logical(value[3]));
                return true;
            }
            if (deadline_.hasExpired()) {
                return false;
            }
            QThread::msleep(1);
        }
    }

    QWidget* window_;
    xcb_connection_t* connection_;
    xcb_window_t id_;
    xcb_atom_t extents_;
    QSize outer_;
    QPoint framePosition_;
    QDeadlineTimer deadline_;
};

// Window managers that offer to tell the frame (_NET_SUPPORTED) but answer only for windows
// they already manage, by the name they give themselves (_NET_WM_NAME of their
// _NET_SUPPORTING_WM_CHECK window): asking them would only delay the start.
bool answersOnlyWhenShown(const QByteArray& windowManager) { return windowManager == "Fluxbox"; }

// A property's value as 32-bit items; none where it is not set so.
QList<std::uint32_t> items(const ReplyPtr<xcb_get_property_reply_t>& property) {
    if (!property || property->format != 32) {
        return {};
    }
    QList<std::uint32_t> values(xcb_get_property_value_length(property.get()) / 4);
    std::memcpy(values.data(), xcb_get_property_value(property.get()), values.size() * 4);
    return values;
}

// Asks the window manager for the window's frame where it offers to tell it before the window
// is shown.
void askForFrame(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    // The question is about a window: it is created now rather than when first shown.
    const auto id = static_cast<xcb_window_t>(window->winId());
    // One round trip for the names and the root, one for what the window manager offers and
    // its check window, and where it offers the question, one for its name.
    enum { Supported, Request, Extents, Check, Name, Count };
    const char* const names[Count] = {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                                      "_NET_FRAME_EXTENTS", "_NET_SUPPORTING_WM_CHECK",
                                      "_NET_WM_NAME"};
    xcb_intern_atom_cookie_t cookies[Count];
    for (int i = 0; i < Count; ++i) {
        cookies[i] =
            xcb_intern_atom(connection, false, std::uint16_t(std::strlen(names[i])), names[i]);
    }
    const xcb_get_geometry_cookie_t geometryCookie = xcb_get_geometry(connection, id);
    xcb_atom_t atoms[Count] = {};
    for (int i = 0; i < Count; ++i) {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    if (!geometry) {
        return;
    }
    const xcb_window_t root = geometry->root;
    const auto supportedCookie =
        xcb_get_property(connection, false, root, atoms[Supported], XCB_ATOM_ATOM, 0, 4096);
    const auto checkCookie =
        xcb_get_property(connection, false, root, atoms[Check], XCB_ATOM_WINDOW, 0, 1);
    const QList<std::uint32_t> supported = items(ReplyPtr<xcb_get_property_reply_t>(
        xcb_get_property_reply(connection, supportedCookie, nullptr)));
    const QList<std::uint32_t> check = items(ReplyPtr<xcb_get_property_reply_t>(
        xcb_get_property_reply(connection, checkCookie, nullptr)));
    if (!supported.contains(atoms[Request]) || check.size() != 1) {
        return;
    }
    const ReplyPtr<xcb_get_property_reply_t> name(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, check[0], atoms[Name],
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 16),
                               nullptr));
    if (name && name->format == 8 &&
        answersOnlyWhenShown(
            QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                       xcb_get_property_value_length(name.get())))) {
        return;
    }
    xcb_client_message_event_t request;
    std::memset(&request, 0, sizeof request);
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atoms[Request];
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    new FrameRequest(window, connection, id, atoms[Extents]);
}

}  // namespace

void keepDesignedOuterSize(QWidget* window) {
    new FrameWatch(window);
    askForFrame(window);
}

}  // namespace layout
