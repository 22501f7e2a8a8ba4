// SPDX-License-Identifier: MIT
#include "AutoScrollArea.h"

#include <QEvent>
#include <QStatusBar>

namespace controls {

AutoScrollArea::AutoScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // The content grows to fill a larger viewport; the minimum size set in dockStatusBar() is what
    // brings up scroll bars in a smaller one.
    setWidgetResizable(true);
}

void AutoScrollArea::dockStatusBar(QStatusBar* bar, QSize extent) {
    bar_ = bar;
    extent_ = extent;
    // The content widget must already be set when this is called.
    widget()->setMinimumSize(extent);
    widget()->installEventFilter(this);
    // Scrolling can start or stop while the content keeps its size.
    viewport()->installEventFilter(this);
    placeStatusBar();
}

bool AutoScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (bar_ != nullptr && (watched == widget() || watched == viewport()) &&
        event->type() == QEvent::Resize) {
        placeStatusBar();
    }
    return QScrollArea::eventFilter(watched, event);
}

void AutoScrollArea::placeStatusBar() {
    const QWidget* content = widget();
    // Take an extent of 400 by 300 and a bar 20 high. A 500 by 350 viewport puts the bar at y 330;
    // one 350 wide scrolls, and the bar goes to y 280.
    const bool scrolling = content->minimumWidth() > viewport()->width() ||
                           content->minimumHeight() > viewport()->height();
    const int bottom = scrolling ? extent_.height() : content->height();
    const int height = bar_->height();
    bar_->setGeometry(0, bottom - height, content->width(), height);
    bar_->setSizeGripEnabled(!scrolling);
}

}  // namespace controls
