// SPDX-License-Identifier: MIT
#include "DesignedOuterSize.h"

#include <QEvent>
#include <QObject>
#include <QSize>
#include <QWidget>

namespace layout {
namespace {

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
                deleteLater();  // resized by someone else: leave it be
            } else if (frame != client) {
                window_->removeEventFilter(this);
                window_->resize(client - (frame - client));
                deleteLater();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    QSize outer_;
};

}  // namespace

void keepDesignedOuterSize(QWidget* window) { new FrameWatch(window); }

}  // namespace layout
