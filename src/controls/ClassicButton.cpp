// SPDX-License-Identifier: MIT
#include "ClassicButton.h"

#include <QKeyEvent>

namespace controls {

ClassicButton::ClassicButton(QWidget* parent) : QPushButton(parent) {}

void ClassicButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (enter && !held) {
        click();
        event->accept();
        return;
    }
    if (enter) {
        // QPushButton would click on any Enter when it is a default button; we never want that.
        event->ignore();
        return;
    }
    QPushButton::keyPressEvent(event);
}

}  // namespace controls
