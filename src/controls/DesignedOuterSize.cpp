// SPDX-License-Identifier: MIT
#include "DesignedOuterSize.h"

#include <QEvent>
#include <QWidget>

namespace controls {

DesignedOuterSize::DesignedOuterSize(QWidget* window)
    : QObject(window), window_(window), outer_(window->size()) {
    window->installEventFilter(this);
}

bool DesignedOuterSize::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == window_ && window_->isVisible() &&
        (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
        const QSize frame = window_->frameGeometry().size();
        const QSize client = window_->size();
        if (client != outer_) {
            deleteLater();  // resized by someone else: leave it be
        } else if (frame != client) {
            window_->removeEventFilter(this);
            window_->resize(client - (frame - client));
            deleteLater();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace controls
