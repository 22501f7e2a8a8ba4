// SPDX-License-Identifier: MIT
#include "FrameWatcher.h"

#include <QHash>
#include <QMutexLocker>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;

// Records what the X server reports about windows and works out afterwards where a client and its
// frame stood on the screen, and when. start() sets up the connection and a thread that turns X
// events into records until stop() sends it a message and joins it. steps() asks the server
// nothing: it replays the records into a model of the windows and notes each change of the
// client's picture. The record list is shared between the threads and guarded by the mutex. The X
// setup is finished before the thread starts, and the connection may be closed only after it has
// ended.
QString rectText(const QRect& rect) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

// Owns a reply that xcb allocated with malloc and frees it at the end of the scope; a null reply
// is fine. A copy would free the same reply twice, so keep it a local.
template <typename Reply>
struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
};

}  // namespace

// The top-level window is named only where it differs from the frame. A step may read "12.3 ms:
// frame 101,51 300x200 (its window 100,50 302x202), client 105,73 292x174, shown".
QString FrameWatcher::Step::describe() const {
    const QString window =
        topLevel != frame ? QStringLiteral(" (its window %1)").arg(rectText(topLevel)) : QString();
    return QStringLiteral("%1 ms: frame %2%3, client %4%5%6")
        .arg(ms, 0, 'f', 1)
        .arg(rectText(frame), window, rectText(client), visible ? ", shown" : "",
             painted ? ", painted" : "");
}

FrameWatcher::FrameWatcher(const QString& display) : display_(display) {}

// The thread must be gone before the connection it waits on is closed. A connection that failed is
// closed here too, since xcb returns an object for it all the same.
FrameWatcher::~FrameWatcher() {
    stop();
    if (connection_ != nullptr) {
        xcb_disconnect(connection_);
    }
}

bool FrameWatcher::start() {
    connection_ = xcb_connect(display_.toLocal8Bit().constData(), nullptr);
    // xcb_connect does not return null on failure; the error has to be asked for.
    if (xcb_connection_has_error(connection_) != 0) {
        error_ = "cannot connect to " + display_;
        return false;
    }
    // This reply belongs to the connection's cache and must not be freed, unlike the others here.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        error_ = display_ + " has no DAMAGE extension";
        return false;
    }
    // Extension events are numbered from a base that the server assigns, so watch() needs this to
    // recognise damage.
    damageEvent_ = damage->first_event;
    // The version must be agreed before the extension may be used.
    std::free(xcb_damage_query_version_reply(
        connection_,
        xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    // The array's size includes the closing zero, which is not part of the name: 19 - 1 = 18
    // characters are sent. The atom is created if it does not exist yet, so it is known even
    // before a window manager uses it.
    const char extents[] = "_NET_FRAME_EXTENTS";
    const Freed<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, false, sizeof extents - 1, extents), nullptr)};
    extentsAtom_ = atom.reply != nullptr ? atom.reply->atom : std::uint32_t(XCB_ATOM_NONE);

    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Every top-level window's creation, geometry, mapping and reparenting, as the window
    // manager sees them.
    const std::uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &rootEvents);
    // Never mapped, and left alone by the window manager.
    wakeUp_ = xcb_generate_id(connection_);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, wakeUp_, root_, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                      &overrideRedirect);
    // Everything above is in place before the first event is waited for.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    // Started last, because the thread reads the atom, the root, the wake-up window and the event
    // base without a lock.
    thread_ = std::thread([this] { watch(); });
    return true;
}

// Does nothing where no thread runs, so it may be called again, as the destructor does, or after a
// start that failed.
void FrameWatcher::stop() {
    if (!thread_.joinable()) {
        return;
    }
    // With no event mask the server gives the message to the window's creator, after every
    // event it has reported so far.
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = wakeUp_;
    message.type = XCB_ATOM_NOTICE;
    xcb_send_event(connection_, false, wakeUp_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // Without the flush the message could stay in xcb's buffer and the join below would wait for
    // ever.
    xcb_flush(connection_);
    thread_.join();
}

// Called on the watching thread, while steps() may be reading the list on another.
void FrameWatcher::record(const Event& event) {
    const QMutexLocker lock(&mutex_);
    events_.append(event);
}

void FrameWatcher::follow(std::uint32_t window, double ms) {
    // The windows between a reparented client and its frame, the top-level window (whose every
    // change the root reports): whatever the window manager put inside its frame. Their own
    // events are watched from now on; what they are now is asked once, after that, so that
    // nothing falls between.
    while (window != root_ && !followed_.contains(window)) {
        followed_.append(window);
        const std::uint32_t ownEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &ownEvents);
        const auto geometryCookie = xcb_get_geometry(connection_, window);
        const auto attributesCookie = xcb_get_window_attributes(connection_, window);
        const auto treeCookie = xcb_query_tree(connection_, window);
        // The three requests go out before the first reply is awaited, so they cost one round trip
        // instead of three.
        const Freed<xcb_get_geometry_reply_t> geometry{
            xcb_get_geometry_reply(connection_, geometryCookie, nullptr)};
        const Freed<xcb_get_window_attributes_reply_t> attributes{
            xcb_get_window_attributes_reply(connection_, attributesCookie, nullptr)};
        const Freed<xcb_query_tree_reply_t> tree{
            xcb_query_tree_reply(connection_, treeCookie, nullptr)};
        if (geometry.reply == nullptr || attributes.reply == nullptr || tree.reply == nullptr ||
            tree.reply->parent == root_) {
            return;  // gone already, or the frame itself
        }
        // Recorded as reported by the window itself. A window that is mapped under an unmapped
        // parent still counts as mapped here; steps() looks at the whole chain to decide what is
        // visible.
        record({Event::Found,
                ms,
                window,
                window,
                tree.reply->parent,
                QRect(geometry.reply->x, geometry.reply->y, geometry.reply->width,
                      geometry.reply->height),
                geometry.reply->border_width,
                attributes.reply->map_state != XCB_MAP_STATE_UNMAPPED,
                {}});
        window = tree.reply->parent;
    }
}

// Reads the property as it is now, which may be newer than the notice that led here. A property
// that is gone or malformed is recorded as not declared: it must be four 32-bit values, 4 x 4 = 16
// bytes.
void FrameWatcher::readExtents(std::uint32_t window, double ms) {
    const Freed<xcb_get_property_reply_t> property{xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, false, window, extentsAtom_, XCB_ATOM_CARDINAL, 0, 4),
        nullptr)};
    QMargins extents;
    const bool declared = property.reply != nullptr && property.reply->format == 32 &&
                          xcb_get_property_value_length(property.reply) == 16;
    if (declared) {
        // left, right, top, bottom
        const auto* value =
            static_cast<const std::uint32_t*>(xcb_get_property_value(property.reply));
        // QMargins takes left, top, right, bottom, hence the swapped middle indices: the property
        // 4, 4, 22, 4 becomes QMargins(4, 22, 4, 4).
        extents = QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
    }
    record({Event::Extents, ms, window, window, 0, {}, 0, declared, extents});
}

void FrameWatcher::watch() {
    const Clock::time_point begin = Clock::now();
    // A null event means that the connection broke, which ends the thread as well.
    while (xcb_generic_event_t* generic = xcb_wait_for_event(connection_)) {
        // The time at which the event is read here, counted from the start of the thread, not a
        // server timestamp.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        // The top bit marks an event sent by a client, so it is masked off to get the type.
        // Errors, such as for a window that is already gone, arrive here with type 0, match no
        // branch and are just freed.
        const std::uint8_t type = generic->response_type & 0x7f;
        // What a window manager tells its clients in events of its own making is what it means
        // to do, not what the server did.
        const bool synthetic = (generic->response_type & 0x80) != 0;
        bool done = false;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(generic);
            // Creation is asked for on the root alone, so these are top-level windows; windows
            // inside a frame are picked up by follow().
            record({Event::Create,
                    ms,
                    e->parent,
                    e->window,
                    e->parent,
                    QRect(e->x, e->y, e->width, e->height),
                    e->border_width,
                    false,
                    {}});
            // The window's own events follow it into a frame; its drawing is reported once.
            const std::uint32_t ownEvents =
                XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection_, e->window, XCB_CW_EVENT_MASK, &ownEvents);
            // Override-redirect windows, such as menus and tooltips, get no paint reports. For the
            // others the damage is never subtracted, so it stays non-empty and is reported a
            // single time.
            if (e->override_redirect == 0) {
                xcb_damage_create(connection_, xcb_generate_id(connection_), e->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            }
            // Sent at once: the loop is about to wait, and requests left in the buffer would take
            // effect late.
            xcb_flush(connection_);
        } else if (type == XCB_CONFIGURE_NOTIFY && !synthetic) {
            const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(generic);
            // A top-level window's change arrives twice, through the root and through the window
            // itself. Both are recorded, and steps() picks one.
            record({Event::Configure,
                    ms,
                    e->event,
                    e->window,
                    0,
                    QRect(e->x, e->y, e->width, e->height),
                    e->border_width,
                    false,
                    {}});
        } else if (type == XCB_MAP_NOTIFY && !synthetic) {
            const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(generic);
            record({Event::Map, ms, e->event, e->window, 0, {}, 0, false, {}});
        } else if (type == XCB_UNMAP_NOTIFY && !synthetic) {
            const auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(generic);
            record({Event::Unmap, ms, e->event, e->window, 0, {}, 0, false, {}});
        } else if (type == XCB_REPARENT_NOTIFY && !synthetic) {
            const auto* e = reinterpret_cast<xcb_reparent_notify_event_t*>(generic);
            // The event gives the new parent and the position inside it, but no size, so the size
            // is left at 0 and steps() keeps the old one.
            record({Event::Reparent,
                    ms,
                    e->event,
                    e->window,
                    e->parent,
                    QRect(e->x, e->y, 0, 0),
                    0,
                    false,
                    {}});
            // The root reports the same change too; following only the window's own notice does
            // the work once. A move back to the root ends in follow() at once.
            if (e->event == e->window) {
                follow(e->parent, ms);
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(generic);
            record({Event::Destroy, ms, e->event, e->window, 0, {}, 0, false, {}});
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_property_notify_event_t*>(generic);
            if (e->atom == extentsAtom_) {
                readExtents(e->window, ms);
            }
        } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
            const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(generic);
            record({Event::Paint, ms, e->drawable, e->drawable, 0, {}, 0, false, {}});
        } else if (type == XCB_CLIENT_MESSAGE &&
                   reinterpret_cast<xcb_client_message_event_t*>(generic)->window == wakeUp_) {
            // Only noted here, so that the event is still freed before the thread returns.
            done = true;
        }
        std::free(generic);
        if (done) {
            return;
        }
    }
}

// Replays the records in order, keeping for each window its parent, place and state, and works out
// the client's place on the screen after every record. Positions are kept relative to the parent,
// so moving a frame moves the client without an event of its own.
QList<FrameWatcher::Step> FrameWatcher::steps(std::uint32_t client) const {
    struct Window {
        std::uint32_t parent = 0;
        QRect rect;
        int border = 0;
        bool mapped = false;
        bool framed = false;  // extents declared
        QMargins extents;
    };
    QHash<std::uint32_t, Window> windows;
    QList<Step> steps;
    bool painted = false;

    // Held for the whole replay; the watching thread waits in record() meanwhile, and its events
    // queue up in the connection.
    const QMutexLocker lock(&mutex_);
    for (const Event& event : events_) {
        Window& window = windows[event.window];
        // A top-level window's events come through the root, those of a window inside a frame
        // come to itself: each event is taken once.
        const bool itself = event.event == event.window;
        // A top-level window moved to (100, 50) is reported with the root and with itself as the
        // reporter, and only the root's notice is taken. Once it sits in a frame, its own notice
        // is the one that counts.
        const bool counts = window.parent == root_ ? !itself : itself;
        switch (event.kind) {
            case Event::Create:
            case Event::Found:
                window.parent = event.parent;
                window.rect = event.rect;
                window.border = event.border;
                window.mapped = event.flag;
                break;
            case Event::Configure:
                if (counts) {
                    window.rect = event.rect;
                    window.border = event.border;
                }
                break;
            case Event::Map:
            case Event::Unmap:
                if (counts) {
                    window.mapped = event.kind == Event::Map;
                }
                break;
            case Event::Reparent:
                // From here on the window has another parent, which also changes whose notices
                // count for it.
                if (itself) {
                    window.parent = event.parent;
                    // Moves the rectangle and keeps its size, which the event does not carry.
                    window.rect.moveTopLeft(event.rect.topLeft());
                }
                break;
            case Event::Destroy:
                // The entry is kept, so that a step can still show the client's last place, now no
                // longer visible.
                window.mapped = false;
                break;
            case Event::Extents:
                window.framed = event.flag;
                window.extents = event.extents;
                break;
            case Event::Paint:
                // Stays set once the client has been drawn.
                painted = painted || event.window == client;
                break;
        }
        // Until the client itself has appeared in the records there is nothing to describe.
        if (!windows.contains(client)) {
            continue;
        }

        // The client on the screen, and the chain of windows that hold it.
        const Window own = windows.value(client);
        Step step;
        step.ms = event.ms;
        step.painted = painted;
        step.visible = true;
        QPoint origin;
        Window top = own;
        // Climbs from the client to the outermost known window. A position is that of the border's
        // outer corner, while children count from inside the border, so both are added: a frame at
        // (100, 50) with border 1 and a client at (4, 22) in it without border give (105, 73).
        for (std::uint32_t id = client; id != root_ && windows.contains(id);) {
            top = windows.value(id);
            origin += top.rect.topLeft() + QPoint(top.border, top.border);
            // One unmapped window in the chain hides the client.
            step.visible = step.visible && top.mapped;
            id = top.parent;
        }
        step.client = QRect(origin, own.rect.size());
        // The border lies outside the window's size on both sides: 300x200 with border 1 covers
        // 302x202.
        step.topLevel = QRect(top.rect.topLeft(), top.rect.size() + QSize(2, 2) * top.border);
        step.frame = step.topLevel;
        // The top-level window can be larger than the visible frame, so declared extents are
        // preferred. A client at (105, 73) of 292x174 with margins 4 left, 22 top, 4 right and 4
        // bottom has the frame (101, 51) of 300x200; the intersection keeps it within the
        // top-level window.
        if (own.parent != root_ && own.framed) {
            step.frame = step.client.marginsAdded(own.extents) & step.topLevel;
        }
        // The time is left out of the comparison: records that change nothing about the client add
        // no step, and a step bears the time of the record that brought it about.
        if (steps.isEmpty() || steps.last().frame != step.frame ||
            steps.last().client != step.client || steps.last().topLevel != step.topLevel ||
            steps.last().visible != step.visible || steps.last().painted != step.painted) {
            steps.append(step);
        }
    }
    return steps;
}
