// SPDX-License-Identifier: MIT
#include "ClassicTrackBar.h"

#include <QKeyEvent>

namespace controls {

// Offers each key press to trackBarKeyAction() first and leaves what it declines to QSlider.
ClassicTrackBar::ClassicTrackBar(QWidget* parent) : QSlider(parent) {}

void ClassicTrackBar::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Keypad arrows still map, as the keypad modifier is not in the mask.
    const SliderAction action = held ? SliderNoAction : trackBarKeyAction(event->key());
    if (action == SliderNoAction) {
        QSlider::keyPressEvent(event);
        return;
    }
    triggerAction(action);
    event->accept();
}

}  // namespace controls
