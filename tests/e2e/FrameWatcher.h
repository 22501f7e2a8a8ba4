// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QMargins>
#include <QMutex>
#include <QRect>
#include <QString>

#include <cstdint>
#include <thread>

struct xcb_connection_t;

// Watches an X display from a connection of its own, as the server reports it, event by event:
// every top-level window's creation, its reparenting into a window manager's frame, the
// geometry and mapping of the client and of its frame, and the first drawing into the client
// (the DAMAGE extension). Afterwards it tells one client window's story in the order the server
// lived it, so that a test can see every frame that was on the screen, however briefly.
class FrameWatcher {
public:
    // The client window and its frame after one event, in screen pixels.
    struct Step {
        double ms = 0;  // since the watch began
        // The frame as the window manager draws it around the client: the client grown by the
        // frame's extents that the window manager declares (_NET_FRAME_EXTENTS), cut to the
        // top-level window that holds it (mutter's holds invisible borders for resizing too).
        // The top-level window itself where no extents are declared; the client where it has
        // no frame.
        QRect frame;
        QRect client;
        QRect topLevel;        // the top-level window that holds the client, border included
        bool visible = false;  // the client mapped, and every window that holds it
        bool painted = false;  // something has been drawn into the client
        QString describe() const;
    };

    explicit FrameWatcher(const QString& display);
    ~FrameWatcher();
    FrameWatcher(const FrameWatcher&) = delete;
    FrameWatcher& operator=(const FrameWatcher&) = delete;

    // Connects and starts watching; false with error() set where the display or DAMAGE is not
    // there.
    bool start();
    QString error() const { return error_; }
    // Stops once the server has reported everything that happened before the call.
    void stop();

    // The client window's states from its creation on, one a change.
    QList<Step> steps(std::uint32_t client) const;

private:
    struct Event {
        enum Kind { Create, Configure, Map, Unmap, Reparent, Destroy, Paint, Extents, Found };
        Kind kind;
        double ms;
        std::uint32_t event;   // the window it was reported on
        std::uint32_t window;  // the window it is about
        std::uint32_t parent;  // Create, Reparent, Found: the parent
        QRect rect;
        int border;
        bool flag;  // Found: mapped; Extents: declared
        QMargins extents;
    };

    void watch();
    void record(const Event& event);
    void follow(std::uint32_t window, double ms);
    void readExtents(std::uint32_t window, double ms);

    QString display_;
    QString error_;
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t wakeUp_ = 0;  // a window of our own, to tell the watch to stop
    std::uint32_t extentsAtom_ = 0;
    std::uint8_t damageEvent_ = 0;
    QList<std::uint32_t> followed_;  // windows inside frames whose own events are watched
    std::thread thread_;
    mutable QMutex mutex_;
    QList<Event> events_;
};
