// SPDX-License-Identifier: MIT
#include "ClassicButton.h"

#include <QKeyEvent>
#include <QPointer>

namespace controls {

namespace {

// Qt repaints a released button on the spot, just before it reports the click. When the
// click's handler then moves the button, that picture is flushed only to be painted over at
// once. While this lives the pressed button's updates are off; ending it turns them back on,
// which asks for the button to be painted in the next pass, wherever the handler has left it.
class RepaintAfterRelease {
public:
    explicit RepaintAfterRelease(QAbstractButton* button)
        : button_(button), deferring_(button->isDown() && button->updatesEnabled()) {
        if (deferring_) {
            button->setUpdatesEnabled(false);
        }
    }
    ~RepaintAfterRelease() {
        if (deferring_ && button_ != nullptr) {
            button_->setUpdatesEnabled(true);
        }
    }
    RepaintAfterRelease(const RepaintAfterRelease&) = delete;
    RepaintAfterRelease& operator=(const RepaintAfterRelease&) = delete;

private:
    QPointer<QAbstractButton> button_;  // the handler may delete the button
    bool deferring_;
};

}  // namespace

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

// Space clicks when it is released.
void ClassicButton::keyReleaseEvent(QKeyEvent* event) {
    RepaintAfterRelease deferred(this);
    QPushButton::keyReleaseEvent(event);
}

void ClassicButton::mouseReleaseEvent(QMouseEvent* event) {
    RepaintAfterRelease deferred(this);
    QPushButton::mouseReleaseEvent(event);
}

}  // namespace controls
