// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace controls {

// Gives a top-level window the outer size, frame and caption included, that it was designed
// with. Qt sizes the client area, and the frame is known only once the window system has
// framed the window; then the client area is shrunk by the frame, once. A window resized by
// anyone before that keeps its size. On Windows the frame is known before the window is
// shown, and the window gets its outer size and place (its current position) at once.
class DesignedOuterSize : public QObject {
    Q_OBJECT
public:
    // Starts from window's current client size, which is taken as the outer size wanted.
    explicit DesignedOuterSize(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QSize outer_;
};

}  // namespace controls
