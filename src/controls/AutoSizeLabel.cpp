// SPDX-License-Identifier: MIT
#include "AutoSizeLabel.h"

#include <QEvent>

namespace controls {

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent) {}

bool AutoSizeLabel::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    // A font change before the first show is skipped, since showing measures anyway. QLabel
    // handles the event first, so adjustSize() sees its updated state.
    if ((event->type() == QEvent::Show && !measured_) ||
        (event->type() == QEvent::FontChange && measured_)) {
        measured_ = true;
        adjustSize();
    }
    return handled;
}

}  // namespace controls
